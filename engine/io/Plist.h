// XML property lists (sheets, particle effects) read into a small value tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class PlistValue {
public:
    enum class Type { Null, Dict, Array, String, Integer, Real, Boolean, Data, Date };
    using Member = std::pair<std::string, PlistValue>;

    PlistValue() = default;
    static PlistValue makeDict() { return PlistValue(Type::Dict); }
    static PlistValue makeArray() { return PlistValue(Type::Array); }
    static PlistValue makeString(std::string s, Type t = Type::String);
    static PlistValue makeInteger(long long v);
    static PlistValue makeReal(double v);
    static PlistValue makeBoolean(bool v);
    static PlistValue makeData(std::vector<uint8_t> bytes);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    // Integer or real.
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }

    // Text of a string or a date; empty for other types.
    const std::string& asString() const { return text_; }
    // Integer or real as a double; 0 for other types.
    double asDouble() const;
    // Integer (a real is truncated); 0 for other types.
    long long asInteger() const;
    // The value of true/false; false for other types.
    bool asBool() const { return type_ == Type::Boolean && boolean_; }
    const std::vector<uint8_t>& asData() const { return data_; }
    // Elements of an array (empty for other types).
    const std::vector<PlistValue>& elements() const { return elements_; }
    // Members of a dict in file order (empty for other types).
    const std::vector<Member>& members() const { return members_; }
    // The member of a dict by key (the last one when repeated), or null.
    const PlistValue* find(const std::string& key) const;

    void append(PlistValue v) { elements_.push_back(std::move(v)); }
    void insert(std::string key, PlistValue v) { members_.emplace_back(std::move(key), std::move(v)); }

private:
    explicit PlistValue(Type t) : type_(t) {}
    Type type_ = Type::Null;
    bool boolean_ = false;
    long long integer_ = 0;
    double real_ = 0;
    std::string text_;
    std::vector<uint8_t> data_;
    std::vector<PlistValue> elements_;
    std::vector<Member> members_;
};

struct PlistLimits {
    std::size_t maxBytes = 16u << 20;  // of XML text
    int maxDepth = 32;                 // nested dicts and arrays
    std::size_t maxValues = 1u << 20;  // values in the whole tree
};

// Parses an XML property list; nothing with *error set (when given) on
// failure, the message naming the line.
std::optional<PlistValue> parsePlist(const std::string& xml, std::string* error,
                                     const PlistLimits& limits = PlistLimits());
// Reads one through the search paths.
std::optional<PlistValue> loadPlist(const std::string& name, std::string* error,
                                    const PlistLimits& limits = PlistLimits());

}  // namespace engine
