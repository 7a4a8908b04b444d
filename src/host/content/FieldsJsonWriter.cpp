// The JSON writer of described fields (FieldsJson.h). Written by hand rather than through the
// JSON library, which prints floats through double and so not in their shortest form.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "host/content/Asset.h"
#include "host/content/FieldsJson.h"
#include "host/core/NumberText.h"
#include "host/core/TypeRegistry.h"
#include "host/scene/GameObject.h"

namespace host {

namespace {

template <class N>
void appendNumber(std::string& out, N value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

void appendFloat(std::string& out, float f) {
    if (!std::isfinite(f))
        out += "null";
    else if (f == 0 && std::signbit(f))
        out += "-0.0";  // "-0" would read back as the integer 0
    else
        appendShortest(out, f);  // shortest round-trip form
}

// Length of the valid UTF-8 sequence at s[i], or 0 (the rules of RFC 3629, as the reader checks).
std::size_t utf8Length(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    std::size_t n = c < 0x80                 ? 1
                    : c >= 0xC2 && c <= 0xDF ? 2
                    : c >= 0xE0 && c <= 0xEF ? 3
                    : c >= 0xF0 && c <= 0xF4 ? 4
                                             : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    if (n == 3 && ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) > 0x9F))) return 0;  // overlong, surrogate
    if (n == 4 && ((c == 0xF0 && b(i + 1) < 0x90) || (c == 0xF4 && b(i + 1) > 0x8F))) return 0;  // overlong, > U+10FFFF
    return n;
}

void appendString(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            switch (c) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                default:
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
            }
        } else if (c >= 0x80) {
            std::size_t n = utf8Length(s, i);
            if (n == 0) {
                out += "\\ufffd";
                ++i;
                continue;
            }
            out.append(s.substr(i, n));
            i += n;
            continue;
        } else {
            out += char(c);
        }
        ++i;
    }
    out += '"';
}

void appendFloats(std::string& out, std::initializer_list<float> values) {
    out += '[';
    bool first = true;
    for (float f : values) {
        if (!first) out += ',';
        first = false;
        appendFloat(out, f);
    }
    out += ']';
}

std::string objectPath(const GameObject& go) {
    std::string path = go.name();
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

void appendRef(std::string& out, const Object* o) {
    if (!o) {
        out += "null";
    } else if (auto* asset = dynamic_cast<const Asset*>(o)) {
        if (asset->assetPath().empty()) {
            out += "null";
            return;
        }
        out += "{\"asset\":";
        appendString(out, asset->assetPath());
        out += '}';
    } else if (auto* go = dynamic_cast<const GameObject*>(o)) {
        out += "{\"ref\":";
        appendString(out, objectPath(*go));
        out += '}';
    } else if (auto* c = dynamic_cast<const Component*>(o)) {
        out += "{\"ref\":";
        appendString(out, objectPath(c->gameObject()));
        out += ",\"component\":";
        appendString(out, typeNameOf(*c));
        out += '}';
    } else {
        out += "null";
    }
}

void appendFields(std::string& out, const std::vector<FieldInfo>& fields, void* owner);

void appendValue(std::string& out, const FieldType& t, void* f) {
    switch (t.kind) {
        case FieldKind::Bool:
            out += *static_cast<bool*>(f) ? "true" : "false";
            break;
        case FieldKind::Int:
            appendNumber(out, *static_cast<int*>(f));
            break;
        case FieldKind::Int64:
            appendNumber(out, *static_cast<std::int64_t*>(f));
            break;
        case FieldKind::Float:
            appendFloat(out, *static_cast<float*>(f));
            break;
        case FieldKind::String:
            appendString(out, *static_cast<std::string*>(f));
            break;
        case FieldKind::Vec2: {
            auto v = *static_cast<Vec2*>(f);
            appendFloats(out, {v.x, v.y});
            break;
        }
        case FieldKind::Vec3: {
            auto v = *static_cast<Vec3*>(f);
            appendFloats(out, {v.x, v.y, v.z});
            break;
        }
        case FieldKind::Quat: {
            auto q = *static_cast<Quat*>(f);
            appendFloats(out, {q.x, q.y, q.z, q.w});
            break;
        }
        case FieldKind::Color: {
            auto c = *static_cast<Color*>(f);
            appendFloats(out, {c.r, c.g, c.b, c.a});
            break;
        }
        case FieldKind::Enum:
            appendNumber(out, t.readEnum(f));
            break;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::AssetRef:
            appendRef(out, t.readRef(f));
            break;
        case FieldKind::List: {
            out += '[';
            for (std::size_t i = 0, n = t.listSize(f); i < n; ++i) {
                if (i) out += ',';
                appendValue(out, *t.element, t.listAt(f, i));
            }
            out += ']';
            break;
        }
        case FieldKind::Struct:
            appendFields(out, t.members, f);
            break;
    }
}

void appendFields(std::string& out, const std::vector<FieldInfo>& fields, void* owner) {
    out += '{';
    bool first = true;
    for (auto& field : fields) {
        if (!first) out += ',';
        first = false;
        appendString(out, field.name);
        out += ':';
        appendValue(out, *field.type, field.address(owner));
    }
    out += '}';
}

}  // namespace

std::string writeFieldsJson(const TypeInfo& type, const void* obj) {
    std::string out;
    // The registry's accessors take a mutable owner; nothing here writes through it.
    appendFields(out, type.fields, const_cast<void*>(obj));
    return out;
}

std::string writeFieldsJson(const Object& obj) {
    const TypeInfo* type = TypeRegistry::instance().typeOf(obj);
    return type ? writeFieldsJson(*type, dynamic_cast<const void*>(&obj)) : std::string("{}");
}

}  // namespace host
