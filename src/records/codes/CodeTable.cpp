/*
 * Converts the wizard's code table between its JSON form and the in-memory record, and judges
 * whether a table is usable. Parse accepts a table once its members have the right JSON types and
 * its version is an integer; it does not look at the codes themselves, so a parsed table still has
 * to pass Problem. Both rely on Version for the integer rule. No state is kept between calls, and
 * failures are returned as nullopt or as a message.
 */
#include "records/codes/CodeTable.h"

#include "records/QuenrixUtils.h"
#include "records/codes/WizardCodeParser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <vector>

namespace Quenrix::CodeTable {

namespace {

using Json = nlohmann::ordered_json;

constexpr qsizetype ShortLength = 4;
constexpr qsizetype LongLength = 16;

// Every code unit kept: QString::fromUtf8 would drop a leading U+FEFF of a member's text.
QString FromUtf8(const std::string& text)
{
    return QuenrixUtils::FromUtf8Exact(std::string_view(text));
}

// The size is passed along explicitly, so a NUL inside the text survives instead of ending the
// string there.
std::string ToUtf8(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// Compares against ASCII '0' to '9' because QChar::isDigit also accepts the digits of other
// scripts, which the later arithmetic on code units could not handle.
bool AllDigits(const QString& text, qsizetype length)
{
    if (text.size() != length)
        return false;
    for (const QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return false;
    }
    return true;
}

// The line of a byte offset, counted from 1.
qsizetype LineAt(const QByteArray& json, std::size_t offset)
{
    const qsizetype end = std::min(json.size(), static_cast<qsizetype>(offset));
    return json.left(end).count('\n') + 1;
}

bool ReadString(const Json& object, const char* name, QString& out, QString* error)
{
    const auto member = object.find(name);
    // The type is tested before get_ref because get_ref throws on a mismatch, and Parse calls this
    // outside its try block.
    if (member == object.end() || !member->is_string()) {
        if (error)
            *error =
                QStringLiteral("member \"%1\" is missing or not a string").arg(QLatin1String(name));
        return false;
    }
    out = FromUtf8(member->get_ref<const std::string&>());
    return true;
}

bool ReadStrings(const Json& object, const char* name, std::vector<QString>& out, QString* error)
{
    const auto member = object.find(name);
    const bool isArray = member != object.end() && member->is_array();
    if (!isArray) {
        if (error)
            *error =
                QStringLiteral("member \"%1\" is missing or not an array").arg(QLatin1String(name));
        return false;
    }
    // From here on `out` grows element by element, so after a failure it holds the strings before
    // the bad one. Parse discards the whole table in that case.
    out.clear();
    out.reserve(member->size());
    for (const Json& element : *member) {
        if (!element.is_string()) {
            // Only accepted elements have been pushed so far, so the size of `out` is the index of
            // the failing element: with two good strings before it, the message names element 2.
            if (error)
                *error = QStringLiteral("member \"%1\" element %2 is not a string")
                             .arg(QLatin1String(name))
                             .arg(out.size());
            return false;
        }
        out.push_back(FromUtf8(element.get_ref<const std::string&>()));
    }
    return true;
}

Json Strings(const std::vector<QString>& texts)
{
    // Starting from an explicit array makes an empty list come out as [], where a
    // default-constructed Json would be written as null and be refused by ReadStrings.
    Json array = Json::array();
    for (const QString& text : texts)
        array.push_back(ToUtf8(text));
    return array;
}

} // namespace

std::optional<JsonWizardCoder> Parse(const QByteArray& json, QString* error)
{
    // Works on a copy because a leading byte order mark is cut off. Line and byte numbers in the
    // error messages therefore count from after the mark.
    QByteArray text = json;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);

    Json root;
    try {
        // parse_error has to be caught before std::exception, its base class, or the byte position
        // would be lost. The second handler takes what is not a syntax error, such as a number too
        // large to represent (1e999).
        root = Json::parse(text.cbegin(), text.cend());
    } catch (const Json::parse_error& e) {
        if (error)
            *error = QStringLiteral("invalid JSON at line %1 (byte %2)")
                         .arg(LineAt(text, e.byte))
                         .arg(e.byte);
        return std::nullopt;
    } catch (const std::exception& e) {
        if (error)
            *error = QStringLiteral("invalid JSON: %1").arg(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    // Valid JSON may also be a bare array, string or number; the member lookups below need an
    // object.
    if (!root.is_object()) {
        if (error)
            *error = QStringLiteral("the document is not a JSON object");
        return std::nullopt;
    }

    JsonWizardCoder table;
    // The chain stops at the first member that fails, so `error` describes that one and is not
    // overwritten by later ones. On success `error` is left untouched.
    if (!ReadString(root, "version", table.version, error)
        || !ReadString(root, "delivery", table.delivery, error)
        || !ReadStrings(root, "shortCodes", table.shortCodes, error)
        || !ReadStrings(root, "longCodes", table.longCodes, error)
        || !ReadStrings(root, "temperatures", table.temperatures, error))
        return std::nullopt;
    // The version stays in the table as the text that was read; the integer is computed here only
    // to check it and is recomputed by each caller that needs it.
    if (!Version(table)) {
        if (error)
            *error =
                QStringLiteral("member \"version\" (\"%1\") is not an integer").arg(table.version);
        return std::nullopt;
    }
    return table;
}

QByteArray ToJson(const JsonWizardCoder& table)
{
    // ordered_json keeps the order of insertion, so the order of these assignments is the order of
    // the members in the output.
    Json root = Json::object();
    root["version"] = ToUtf8(table.version);
    root["delivery"] = ToUtf8(table.delivery);
    root["shortCodes"] = Strings(table.shortCodes);
    root["longCodes"] = Strings(table.longCodes);
    root["temperatures"] = Strings(table.temperatures);
    const std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Reports the first problem found, not a full list. Positions in the messages count from 0,
// matching the indexes of the lists.
QString Problem(const JsonWizardCoder& table)
{
    if (!Version(table))
        return QStringLiteral("version \"%1\" is not an integer").arg(table.version);
    // Short and long codes belong together by index, so lists of unequal length leave some code
    // without a partner.
    if (table.shortCodes.size() != table.longCodes.size())
        return QStringLiteral("%1 short codes but %2 long codes")
            .arg(table.shortCodes.size())
            .arg(table.longCodes.size());
    for (std::size_t i = 0; i < table.shortCodes.size(); ++i) {
        const QString& code = table.shortCodes[i];
        if (!AllDigits(code, ShortLength))
            return QStringLiteral("short code %1 (\"%2\") is not 4 decimal digits")
                .arg(i)
                .arg(code);
        // Looks only at earlier entries, so each pair is compared once and the message points back
        // to the first occurrence: for 1234, 5678, 1234 it says that code 2 repeats code 0. By now
        // the code is known to be digits only, so it cannot contain a %3 that the last arg would
        // fill.
        for (std::size_t j = 0; j < i; ++j) {
            if (table.shortCodes[j] == code)
                return QStringLiteral("short code %1 (\"%2\") repeats short code %3")
                    .arg(i)
                    .arg(code)
                    .arg(j);
        }
    }
    for (std::size_t i = 0; i < table.longCodes.size(); ++i) {
        const QString& code = table.longCodes[i];
        if (!AllDigits(code, LongLength))
            return QStringLiteral("long code %1 (\"%2\") is not 16 decimal digits")
                .arg(i)
                .arg(code);
        // Passes false so that the check digit counts here even if the operator's parser runs in
        // manual mode. The length test above is still needed, since CheckDigitValid accepts any
        // non-empty length.
        if (!WizardCodeParser::CheckDigitValid(code, false))
            return QStringLiteral("long code %1 (\"%2\") fails its check digit").arg(i).arg(code);
    }
    return {};
}

// Accepts surrounding whitespace, one optional sign and ASCII digits: " +7 " gives 7, while "7.0"
// and "1 2" give nullopt.
std::optional<long long> Version(const JsonWizardCoder& table)
{
    const QString text = table.version.trimmed();
    qsizetype at = 0;
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        at = 1;
    // Catches the empty text as well as a lone sign.
    if (at == text.size())
        return std::nullopt;
    // Accumulated as a negative number so that the lowest value fits as well.
    long long value = 0;
    constexpr long long lowest = std::numeric_limits<long long>::min();
    for (; at < text.size(); ++at) {
        const QChar ch = text[at];
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        const int digit = ch.unicode() - u'0';
        // Tests before multiplying, since signed overflow is undefined. The division rounds toward
        // zero, which makes the bound exact: after -922337203685477580 a digit 8 passes and yields
        // the lowest value, whereas a digit 9 moves the bound to -922337203685477579 and is
        // refused.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The lowest value has no positive counterpart, so 9223372036854775808 is refused although
        // the same digits with a minus sign are accepted.
        if (value == lowest)
            return std::nullopt;
        value = -value;
    }
    return value;
}

} // namespace Quenrix::CodeTable
