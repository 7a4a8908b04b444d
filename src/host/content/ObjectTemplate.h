// Object templates: a scene object tree described in a file (templates/<name>.json), built anew by
// World::instantiate each time; levels, characters and guards are templates. The asset database
// loads one once and shares it. Format and error rules: docs/content.md.
#pragma once

#include <memory>

#include "host/content/Asset.h"

namespace host {

// The parsed file; only the content loader looks inside.
struct TemplateData;

class ObjectTemplate final : public Asset {
public:
    explicit ObjectTemplate(std::shared_ptr<const TemplateData> data) : _data(std::move(data)) {}
    const TemplateData& data() const { return *_data; }

private:
    std::shared_ptr<const TemplateData> _data;
};

}  // namespace host
