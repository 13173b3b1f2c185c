/*
 * Turns the text a command wrote into values a test can compare, or into an error text that says
 * why it could not. ReadCsv first splits the characters into records, then checks their widths and
 * fills a Table, whose At finds a field by column name. JsonReader descends recursively: Document
 * reads a value from the current position and demands that nothing follows it, while Lines gives
 * each line to a fresh reader. A reader keeps its position, so one object reads one document once.
 * Malformed text is reported, not thrown: look at Table::Error, or at the empty optional and
 * JsonReader::Error, before using a result.
 */
#pragma once
// Strict readers of the tool's output, written apart from the tool's own
// code so that a fault in it cannot hide itself: an RFC 4180 CSV reader that
// refuses ragged rows, stray quotes and unclosed fields, and a JSON reader
// that refuses anything that is not one well-formed value.

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace strict {

// After a ReadCsv without error each row is as wide as the first record, so At can index a row
// with a header position. With HasHeader false Header stays empty and At finds no column; use Rows
// directly then.
struct Table {
    std::vector<std::string> Header;
    std::vector<std::vector<std::string>> Rows;
    std::string Error; // empty where the text is a well-formed rectangular CSV

    // The field of row r under the header name, or "<no column>".
    std::string At(std::size_t r, const std::string& name) const
    {
        // The first match wins if a name occurs twice. The checked at() calls throw
        // std::out_of_range for a row that does not exist, so check Rows.size() first.
        for (std::size_t k = 0; k < Header.size(); ++k)
            if (Header[k] == name)
                return Rows.at(r).at(k);
        // This text is not a number, so a renamed column fails the comparison with its name in
        // view.
        return "<no column " + name + ">";
    }
};

// Every record ends with LF (CRLF accepted); quotes only around whole
// fields, doubled inside. Every row must have the header's width. With
// HasHeader false the first record is a row too and sets the width.
inline Table ReadCsv(const std::string& text, bool HasHeader = true)
{
    Table t;
    std::vector<std::vector<std::string>> records;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // An empty text would skip the loop below, and front() on an empty vector is undefined.
    if (n == 0) {
        t.Error = "empty";
        return t;
    }
    // One turn reads one record, one turn of the inner loop one field. The line a,"b""c" gives the
    // fields a and b"c. An empty line is a record of one empty field, which the width check
    // refuses under a wider header.
    while (i < n) {
        std::vector<std::string> record;
        while (true) {
            std::string field;
            if (i < n && text[i] == '"') {
                ++i;
                while (true) {
                    if (i >= n) {
                        t.Error = "unclosed quote";
                        return t;
                    }
                    if (text[i] == '"') {
                        // The doubled quote has to be tested before the closing one, since both
                        // begin with the same character; the first of the pair is kept and both
                        // are skipped.
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field += text[i++];
                }
                // A closing quote must be followed by a separator or a line end. The end of the
                // text passes here and is reported below as a missing line end.
                if (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    t.Error = "text after a closing quote";
                    return t;
                }
            } else {
                while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    if (text[i] == '"') {
                        t.Error = "quote inside an unquoted field";
                        return t;
                    }
                    field += text[i++];
                }
            }
            // Empty fields are pushed too: "a," and LF give two fields, the second empty.
            record.push_back(field);
            if (i >= n) {
                t.Error = "last record without line end";
                return t;
            }
            if (text[i] == ',') {
                ++i;
                continue;
            }
            if (text[i] == '\r') {
                if (i + 1 >= n || text[i + 1] != '\n') {
                    t.Error = "bare CR";
                    return t;
                }
                // Steps from CR to its LF, so that both kinds of line end share the step below.
                ++i;
            }
            ++i; // LF
            break;
        }
        records.push_back(std::move(record));
    }
    std::size_t first = 0;
    if (HasHeader) {
        t.Header = records.front();
        first = 1;
    }
    // Taken before the loop, which moves the records out; without a header the first record itself
    // is moved in the first turn.
    const std::size_t width = records.front().size();
    for (std::size_t r = first; r < records.size(); ++r) {
        if (records[r].size() != width) {
            // The number counts from 1 and includes the header, so it equals the line number where
            // no field holds a line end. Rows accepted before the ragged one stay in Rows.
            t.Error = "record " + std::to_string(r + 1) + " has " + std::to_string(records[r].size())
                + " fields, the first has " + std::to_string(width);
            return t;
        }
        t.Rows.push_back(std::move(records[r]));
    }
    return t;
}

// A JSON value: null, number, string, array or object.
struct Value {
    enum class Kind { Null, Bool, Number, String, Array, Object } Type = Kind::Null;
    double Number = 0;
    std::string Text;              // String; for Number, its text as written
    std::vector<Value> Items;      // Array
    std::vector<std::string> Keys; // Object, in order
    std::map<std::string, Value> Members;

    const Value& operator[](const std::string& key) const
    {
        // Static, because a reference to it is returned. The initialiser is positional, so a field
        // added to Value or moved within it has to be followed here.
        static const Value missing{Kind::Null, 0, "<missing>", {}, {}, {}};
        const auto found = Members.find(key);
        return found == Members.end() ? missing : found->second;
    }
    // Tells an absent key from a present null, which share the type Null.
    bool Has(const std::string& key) const { return Members.count(key) > 0; }
};

// A recursive descent over a copy of the text, with FPos at the next unread character. Parse calls
// itself for members and items; String and Take move the same position.
class JsonReader {
public:
    explicit JsonReader(const std::string& text) : FText(text) {}
    // One value, spaces around, nothing else; Error says why not.
    std::optional<Value> Document()
    {
        std::optional<Value> v = Parse();
        Spaces();
        if (v && FPos != FText.size())
            return Fail("text after the value");
        // Empty if Parse failed, which has then already set Error.
        return v;
    }
    // Values one per line (NDJSON), every line one whole value.
    std::optional<std::vector<Value>> Lines()
    {
        // An empty text gives an empty list, not an error. A blank line is an error, since
        // Document finds no value in it.
        std::vector<Value> values;
        std::size_t start = 0;
        while (start < FText.size()) {
            const std::size_t end = FText.find('\n', start);
            if (end == std::string::npos) {
                Error = "last line without line end";
                return std::nullopt;
            }
            JsonReader line(FText.substr(start, end - start));
            std::optional<Value> v = line.Document();
            if (!v) {
                // The position in this message counts from the start of the line, because the line
                // had its own reader.
                Error = line.Error;
                return std::nullopt;
            }
            values.push_back(*v);
            start = end + 1;
        }
        return values;
    }
    std::string Error;

private:
    std::optional<Value> Fail(const std::string& why)
    {
        // The first failure is kept, as it lies nearest to the cause.
        if (Error.empty())
            Error = why + " at " + std::to_string(FPos);
        return std::nullopt;
    }
    void Spaces()
    {
        while (FPos < FText.size()
            && (FText[FPos] == ' ' || FText[FPos] == '\n' || FText[FPos] == '\t' || FText[FPos] == '\r'))
            ++FPos;
    }
    // Skips spaces even when the character does not match, so spaces are allowed before the
    // punctuation of objects and arrays.
    bool Take(char c)
    {
        Spaces();
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }
    // Returns the decoded text without its quotes. It sets no Error itself: Parse names the
    // failure as a bad key or a bad string.
    std::optional<std::string> String()
    {
        if (!Take('"'))
            return std::nullopt;
        std::string s;
        while (FPos < FText.size()) {
            const char c = FText[FPos++];
            if (c == '"')
                return s;
            // JSON wants control characters escaped, so a raw line end inside a string is refused.
            // The cast keeps UTF-8 bytes, negative where char is signed, from being taken for
            // control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt;
            if (c != '\\') {
                s += c;
                continue;
            }
            if (FPos >= FText.size())
                return std::nullopt;
            const char e = FText[FPos++];
            // The two strings run in parallel: the letter at position k in the first stands for
            // the character at k in the second. For \n, k is 5 and the fifth place after the quote
            // holds the line feed.
            const std::string simple = "\"\\/bfnrt";
            const std::string meant = "\"\\/\b\f\n\r\t";
            if (const std::size_t k = simple.find(e); k != std::string::npos) {
                s += meant[k];
            } else if (e == 'u' && FPos + 4 <= FText.size()) {
                const unsigned long code = std::strtoul(FText.substr(FPos, 4).c_str(), nullptr, 16);
                FPos += 4;
                // Enough for the tests: U+0000-U+FFFF as UTF-8.
                if (code < 0x80) {
                    s += static_cast<char>(code);
                } else if (code < 0x800) {
                    // Two bytes, with 5 and 6 bits of the code: 00B0 becomes C2 B0.
                    s += static_cast<char>(0xC0 | (code >> 6));
                    s += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    // Three bytes, with 4, 6 and 6 bits: 20AC becomes E2 82 AC.
                    s += static_cast<char>(0xE0 | (code >> 12));
                    s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    s += static_cast<char>(0x80 | (code & 0x3F));
                }
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }
    // The first character decides the kind of value. On success FPos stands just behind the value,
    // and what follows is left for the caller to judge.
    std::optional<Value> Parse()
    {
        Spaces();
        if (FPos >= FText.size())
            return Fail("no value");
        Value v;
        const char c = FText[FPos];
        if (c == '{') {
            ++FPos;
            v.Type = Value::Kind::Object;
            if (Take('}'))
                return v;
            do {
                // Also reached after a comma, so the trailing comma in {"a":1,} is refused as a
                // bad key; in an array Parse refuses it as a bad value.
                std::optional<std::string> key = String();
                if (!key)
                    return Fail("bad key");
                if (v.Members.count(*key))
                    return Fail("duplicate key " + *key);
                if (!Take(':'))
                    return Fail("no colon");
                std::optional<Value> member = Parse();
                // The inner Parse has already set Error.
                if (!member)
                    return std::nullopt;
                v.Keys.push_back(*key);
                v.Members[*key] = *member;
            } while (Take(','));
            if (!Take('}'))
                return Fail("object not closed");
            return v;
        }
        if (c == '[') {
            ++FPos;
            v.Type = Value::Kind::Array;
            if (Take(']'))
                return v;
            do {
                std::optional<Value> item = Parse();
                if (!item)
                    return std::nullopt;
                v.Items.push_back(*item);
            } while (Take(','));
            if (!Take(']'))
                return Fail("array not closed");
            return v;
        }
        if (c == '"') {
            std::optional<std::string> s = String();
            if (!s)
                return Fail("bad string");
            v.Type = Value::Kind::String;
            v.Text = *s;
            return v;
        }
        for (const char* word : {"null", "true", "false"}) {
            const std::string w = word;
            if (FText.compare(FPos, w.size(), w) == 0) {
                FPos += w.size();
                v.Type = w == "null" ? Value::Kind::Null : Value::Kind::Bool;
                return v;
            }
        }
        // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
        const std::size_t start = FPos;
        // Moves over a run of digits and tells whether there was at least one.
        const auto digits = [&] {
            const std::size_t from = FPos;
            while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9')
                ++FPos;
            return FPos > from;
        };
        if (FPos < FText.size() && FText[FPos] == '-')
            ++FPos;
        // A leading zero stands alone: of 01 only the 0 is taken, and the 1 is then refused by
        // whoever called Parse.
        if (FPos < FText.size() && FText[FPos] == '0')
            ++FPos;
        else if (!digits())
            return Fail("bad value");
        if (FPos < FText.size() && FText[FPos] == '.') {
            ++FPos;
            if (!digits())
                return Fail("bad fraction");
        }
        if (FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
            ++FPos;
            if (FPos < FText.size() && (FText[FPos] == '+' || FText[FPos] == '-'))
                ++FPos;
            if (!digits())
                return Fail("bad exponent");
        }
        v.Type = Value::Kind::Number;
        // The text is kept as written, so a test can check the spelling of a number as well as its
        // value.
        v.Text = FText.substr(start, FPos - start);
        std::from_chars(v.Text.data(), v.Text.data() + v.Text.size(), v.Number);
        return v;
    }
    std::string FText;
    std::size_t FPos = 0;
};

} // namespace strict
