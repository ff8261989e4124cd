/*
 * Resolves an operator's code to a long code and splits that into the preset's fields. Init must
 * run first: it fills the alias list, the target map and the manual flag that the lookups read,
 * and with an empty target map no code parses. The check digit test is static, so a table can be
 * examined without a parser.
 */
#include "records/codes/WizardCodeParser.h"

#include <algorithm>

namespace Quenrix {

namespace {

constexpr qsizetype ShortLength = 4;
constexpr qsizetype LongLength = 16;

bool IsDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

int Digit(QChar ch)
{
    return ch.unicode() - u'0';
}

// The digits have been checked by CheckDigitValid already.
int Number(QStringView digits)
{
    int value = 0;
    for (const QChar ch : digits)
        value = value * 10 + Digit(ch);
    return value;
}

} // namespace

// Replaces everything from an earlier call, so a parser can be initialised again when the table or
// the setting changes.
void WizardCodeParser::Init(const JsonWizardCoder& table, bool manualMode)
{
    manualMode_ = manualMode;
    shortCodeAlias.clear();
    const std::size_t count = std::min(table.shortCodes.size(), table.longCodes.size());
    shortCodeAlias.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        shortCodeAlias.emplace_back(table.shortCodes[i], table.longCodes[i]);

    codeToAnaliz = {
        {QStringLiteral("00"), AnalizType::none},  {QStringLiteral("01"), AnalizType::IPC},
        {QStringLiteral("02"), AnalizType::covid}, {QStringLiteral("03"), AnalizType::fluA},
        {QStringLiteral("04"), AnalizType::fluB},  {QStringLiteral("05"), AnalizType::GBS},
        {QStringLiteral("06"), AnalizType::CT},    {QStringLiteral("07"), AnalizType::NG},
        {QStringLiteral("08"), AnalizType::MG},    {QStringLiteral("09"), AnalizType::MTB},
    };
}

bool WizardCodeParser::ParseCode(const QString& code, WizardSelectedPreset& preset) const
{
    // Cleared first so that a failed parse cannot leave values of the previous code behind.
    preset = WizardSelectedPreset{};
    const qsizetype length = code.size();
    if (length != ShortLength && length < LongLength)
        return false;

    QString longCode;
    if (length == ShortLength) {
        const auto alias = std::find_if(shortCodeAlias.begin(), shortCodeAlias.end(),
                                        [&](const auto& entry) { return entry.first == code; });
        if (alias == shortCodeAlias.end())
            return false;
        longCode = alias->second;
    } else {
        longCode = code.left(LongLength);
    }
    // Stored before the checks, so a caller can still show which long code was refused.
    preset.code = longCode;
    // A table entry is not necessarily 16 characters long unless the table was checked.
    if (longCode.size() != LongLength || !CheckValidity(longCode))
        return false;

    // Fields are collected in a separate object and handed over only at the end; a failure halfway
    // leaves `preset` with nothing but the code.
    WizardSelectedPreset decoded;
    decoded.code = longCode;
    const QStringView digits(longCode);
    const auto target = [&](qsizetype at, AnalizType& channel) {
        const auto found = codeToAnaliz.find(digits.sliced(at, 2).toString());
        if (found == codeToAnaliz.end())
            return false;
        channel = found->second;
        return true;
    };
    // The pairs run from channel4 down to channel1. "00" is a known target meaning none, so an
    // unused channel passes, while a pair missing from the map rejects the whole code.
    if (!target(4, decoded.channel4) || !target(6, decoded.channel3) || !target(8, decoded.channel2)
        || !target(10, decoded.channel1))
        return false;
    // The slices rely on the 16 digits verified above. For example, 0352030402013452 gives
    // threshold 35, zabType 2, fluA, fluB, covid and IPC for channels 4 to 1, handling 3 (both
    // flags set) and 45 minutes; its first 15 digits add up to 32, hence the final 2.
    decoded.threshold = Number(digits.sliced(0, 3));
    decoded.zabType = Digit(digits[3]);
    const int handling = Digit(digits[12]);
    decoded.isDirect = handling == 1 || handling == 3;
    decoded.isProkol = handling == 2 || handling == 3;
    decoded.ampTime = Number(digits.sliced(13, 2));
    preset = std::move(decoded);
    return true;
}

bool WizardCodeParser::CheckDigitValid(QStringView code, bool manualMode)
{
    if (code.isEmpty())
        return false;
    int sum = 0;
    for (const QChar ch : code.first(code.size() - 1)) {
        if (!IsDigit(ch))
            return false;
        // Capped so that huge inputs cannot overflow; anything from 100 up never matches.
        sum = std::min(sum + Digit(ch), 1000);
    }
    const QChar last = code.back();
    if (!IsDigit(last))
        return false;
    // A sum below 10 is compared as it is.
    if (sum >= 10 && sum <= 99)
        sum %= 10;
    // Manual mode waives only the comparison; non-digits were refused above in either mode.
    return manualMode || sum == Digit(last);
}

QString WizardCodeParser::GetShortCode(const QString& longCode) const
{
    const QString key = longCode.left(LongLength);
    // Several short codes may share a long code; the earliest in table order is returned.
    for (const auto& [shortCode, alias] : shortCodeAlias) {
        if (alias == key)
            return shortCode;
    }
    return {};
}

} // namespace Quenrix
