// JSON as the content loader reads it: the document type, parsing with line and column in the
// error, and the names of JSON kinds for messages. Internal to src/host/content; it pulls in the
// whole JSON library, so only the loader's few .cpp files include it.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace host {

namespace content {

// Member order is kept, so fields are applied (and reported) in file order.
using Json = nlohmann::ordered_json;

// Content files refuse a key given twice in one object ("duplicate key '_speed' in object
// 'objects[0].components[1].fields'"), where the library would let the last one win. Save texts
// keep the last one: refusing it there would cost the player the whole file.
enum class DuplicateKeys { Refuse, LastWins };

// Parses `text`; on failure `error` reads "invalid JSON at line L, column C: <reason>" (1-based,
// columns in bytes; a NUL byte also with its byte offset), or names the duplicate key. Never throws.
bool parseJson(std::string_view text, Json& out, std::string& error, DuplicateKeys duplicates = DuplicateKeys::Refuse);

// "a string", "a number", "a boolean", "null", "an array", "an object": for "expected X, got Y".
const char* jsonKindName(const Json& value);

}  // namespace content

// The parsed file of an object template: the root object entry, read at each instantiation.
struct TemplateData {
    content::Json root;
};

}  // namespace host
