// Database: the game's database. Its data version is the `version` of entry 0 of the list, which
// must be the game's DataSO; the saved version is read from that asset's save file.
#pragma once

#include <boost/describe.hpp>

#include "persistence/BaseDatabase.h"

class DataSO;

class Database : public Vantor::BaseDatabase {
public:
    // Entry 0. These three throw VantorError "[Database::getDatabaseSO] DataSO could not be
    // found!" when entry 0 is not a DataSO.
    Vantor::BaseScriptableObject* getDatabaseSO() override;
    std::int32_t getDBVersion() override;
    void setDBVersion(std::int32_t version) override;
    // The `version` in DataSO_0.sdata (or in its backup, when the file could not be loaded),
    // applied to a fresh DataSO; 0 when neither could be loaded or the text cannot be applied
    // (logged as a plain line).
    std::int32_t getPreviousVersionNumber() override;

private:
    DataSO& dataSO();

    BOOST_DESCRIBE_CLASS(Database, (Vantor::BaseDatabase), (), (), ())
};
