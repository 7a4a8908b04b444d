/*
 * Tests whether a text would be accepted as a fields object by parsing it into a temporary
 * document that is then dropped, so neither an object nor its type is needed.
 */
#include "host/content/ContentJson.h"
#include "host/content/FieldsJson.h"

namespace host {

bool isFieldsJsonObject(std::string_view json, std::string& error) {
    error.clear();
    try {
        content::Json doc;
        if (!content::parseJson(json, doc, error)) return false;
        if (!doc.is_object()) {
            error = std::string("expected a JSON object, got ") + content::jsonKindName(doc);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();  // allocation failure
        return false;
    }
}

}  // namespace host
