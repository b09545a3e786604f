// Property-list parsing with pugixml; recursion is bounded by the depth limit.
#include "engine/io/Plist.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <pugixml.hpp>

#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextParse.h"
#include "engine/io/XmlLimits.h"

namespace engine {

// Builds a tree of PlistValue objects from property-list XML. parsePlist checks the size, the XML
// and its depth, steps inside the plist wrapper, and then has PlistReader walk the elements
// recursively, each call filling one value. Limits on nesting and on the number of values hold
// throughout the walk. A failure carries its message up through every level, and each outer layer
// adds its own prefix.
PlistValue PlistValue::makeString(std::string s, Type t) {
    PlistValue v(t);
    v.text_ = std::move(s);
    return v;
}
PlistValue PlistValue::makeInteger(long long x) {
    PlistValue v(Type::Integer);
    v.integer_ = x;
    return v;
}
PlistValue PlistValue::makeReal(double x) {
    PlistValue v(Type::Real);
    v.real_ = x;
    return v;
}
PlistValue PlistValue::makeBoolean(bool b) {
    PlistValue v(Type::Boolean);
    v.boolean_ = b;
    return v;
}
PlistValue PlistValue::makeData(std::vector<uint8_t> bytes) {
    PlistValue v(Type::Data);
    v.data_ = std::move(bytes);
    return v;
}

double PlistValue::asDouble() const {
    if (type_ == Type::Integer) return static_cast<double>(integer_);
    if (type_ == Type::Real) return real_;
    return 0;
}

long long PlistValue::asInteger() const {
    if (type_ == Type::Integer) return integer_;
    if (type_ == Type::Real) {
        // Clamp before converting: out-of-range conversion is undefined.
        if (real_ >= 9.2e18) return 9200000000000000000LL;
        if (real_ <= -9.2e18) return -9200000000000000000LL;
        return static_cast<long long>(real_);
    }
    return 0;
}

const PlistValue* PlistValue::find(const std::string& key) const {
    // Searches from the back, so when a key occurs more than once the member stored last wins.
    for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
        if (it->first == key) return &it->second;
    }
    return nullptr;
}

namespace {

class PlistReader {
public:
    PlistReader(const std::string& text, const PlistLimits& limits) : text_(text), limits_(limits) {}

    bool read(const pugi::xml_node& node, int depth, PlistValue& out);
    std::string error;

private:
    bool fail(const pugi::xml_node& node, const std::string& message) {
        const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, node.offset_debug()));
        const auto end = text_.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text_.size()));
        error = "line " + std::to_string(1 + std::count(text_.begin(), end, '\n')) + ": " + message;
        return false;
    }

    // Both references are borrowed and must outlive the reader. The text has to be the one the
    // nodes were parsed from, or the line numbers in messages would be wrong.
    const std::string& text_;
    const PlistLimits& limits_;
    std::size_t values_ = 0;
};

bool PlistReader::read(const pugi::xml_node& node, int depth, PlistValue& out) {
    // Containers and plain values both count, across the whole document; key elements do not, as
    // they never reach this call.
    if (++values_ > limits_.maxValues)
        return fail(node, "more than " + std::to_string(limits_.maxValues) + " values");
    const char* tag = node.name();
    if (std::strcmp(tag, "dict") == 0 || std::strcmp(tag, "array") == 0) {
        // The outermost container is at depth 0. With a limit of 2, a dict inside a dict is
        // accepted and a third level is refused, while plain values may still sit in the second.
        if (depth >= limits_.maxDepth) {
            return fail(node, "dicts and arrays nested deeper than " + std::to_string(limits_.maxDepth));
        }
        const bool dict = tag[0] == 'd';
        out = dict ? PlistValue::makeDict() : PlistValue::makeArray();
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (dict && std::strcmp(child.name(), "key") == 0) {
                // Keys and values must alternate. haveKey is kept apart from the key's text
                // because an empty key is still a key.
                if (haveKey) return fail(child, "key \"" + key + "\" has no value");
                key = child.text().get();
                haveKey = true;
                continue;
            }
            if (dict && !haveKey) return fail(child, std::string("<") + child.name() + "> without a key");
            PlistValue v;
            if (!read(child, depth + 1, v)) return false;
            if (dict) {
                out.insert(std::move(key), std::move(v));
                // The string has been moved from and its content is unspecified, so it is reset
                // before the next key.
                key.clear();
                haveKey = false;
            } else {
                out.append(std::move(v));
            }
        }
        if (haveKey) return fail(node, "key \"" + key + "\" has no value");
        return true;
    }
    // pugixml returns an empty string, not null, for an element without text, so the comparisons
    // and messages below can use it directly.
    const char* text = node.text().get();
    if (std::strcmp(tag, "string") == 0) {
        out = PlistValue::makeString(text);
    } else if (std::strcmp(tag, "date") == 0) {
        out = PlistValue::makeString(text, PlistValue::Type::Date);
    } else if (std::strcmp(tag, "integer") == 0) {
        long long v = 0;
        if (!parseInteger(text, LLONG_MIN, LLONG_MAX, v)) {
            return fail(node, std::string("\"") + text + "\" is not an integer");
        }
        out = PlistValue::makeInteger(v);
    } else if (std::strcmp(tag, "real") == 0) {
        double v = 0;
        if (!parseFinite(text, v)) return fail(node, std::string("\"") + text + "\" is not a finite number");
        out = PlistValue::makeReal(v);
    } else if (std::strcmp(tag, "true") == 0 || std::strcmp(tag, "false") == 0) {
        out = PlistValue::makeBoolean(tag[0] == 't');
    } else if (std::strcmp(tag, "data") == 0) {
        auto bytes = decodeBase64(text);
        if (!bytes) return fail(node, "<data> is not valid base64");
        out = PlistValue::makeData(std::move(*bytes));
    } else {
        return fail(node, std::string("unknown element <") + tag + ">");
    }
    return true;
}

}  // namespace

std::optional<PlistValue> parsePlist(const std::string& xml, std::string* error, const PlistLimits& limits) {
    auto report = [error](const std::string& message) -> std::optional<PlistValue> {
        if (error) *error = "plist: " + message;
        return std::nullopt;
    };
    if (xml.size() > limits.maxBytes)
        return report("file larger than " + std::to_string(limits.maxBytes) + " bytes");
    pugi::xml_document doc;
    std::string why;
    if (!loadXml(doc, xml, why)) return report(why);
    // The tree is walked recursively below, so refuse deep files up front.
    if (!xmlDepthWithin(doc, limits.maxDepth + 2)) {
        return report("elements nested deeper than " + std::to_string(limits.maxDepth));
    }
    pugi::xml_node root = doc.document_element();
    if (!root) return report("no root element");
    // The wrapper is optional: a document whose root is a dict or another value element is read
    // directly. Inside a wrapper, comments are skipped and exactly one element must remain.
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node first;
        for (pugi::xml_node c : root.children()) {
            if (c.type() != pugi::node_element) continue;
            if (first) return report("more than one value under <plist>");
            first = c;
        }
        if (!first) return report("empty <plist>");
        root = first;
    }
    PlistReader reader(xml, limits);
    PlistValue value;
    if (!reader.read(root, 0, value)) return report(reader.error);
    if (error) error->clear();
    return value;
}

std::optional<PlistValue> loadPlist(const std::string& name, std::string* error, const PlistLimits& limits) {
    auto text = FileUtils::instance().getStringFromFile(name);
    if (!text) {
        if (error) *error = "plist: cannot read \"" + name + "\"";
        return std::nullopt;
    }
    auto value = parsePlist(*text, error, limits);
    if (!value && error) *error = name + ": " + *error;
    return value;
}

}  // namespace engine
