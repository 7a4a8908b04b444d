// IMigration: one step of the save-data migration, rewriting a save file's JSON text.
#pragma once

#include <string>

namespace Vantor {

class IMigration {
public:
    virtual ~IMigration() = default;
    // The text of the file `fileName` (the asset's type name, "DataSO") after this step; throws
    // when the step cannot migrate it (the file is then left as it was).
    virtual std::string migration(const std::string& json, const std::string& fileName) = 0;
};

}  // namespace Vantor
