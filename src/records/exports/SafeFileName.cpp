/*
 * Decides whether a text can be part of a file name and repairs it if not. Both public functions
 * rest on the same three tests for characters, endings and device names, so the repair changes
 * exactly what the check rejects.
 */
#include "records/exports/SafeFileName.h"

namespace Quenrix {

namespace {

bool IsForbiddenChar(QChar c)
{
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return true;
    switch (c.unicode()) {
    case u'/':
    case u'\\':
    case u'<':
    case u'>':
    case u':':
    case u'"':
    case u'|':
    case u'?':
    case u'*':
        return true;
    default:
        return false;
    }
}

// Windows opens the device for these names whatever follows the first dot, and ignores
// spaces before that dot.
bool IsReservedDeviceName(QStringView part)
{
    // Only the text before the first dot counts: "con.tar.gz" is judged as "con", "CON .txt" as
    // "CON".
    QStringView stem = part.left(part.indexOf(u'.') < 0 ? part.size() : part.indexOf(u'.'));
    while (stem.endsWith(u' '))
        stem.chop(1);
    static const char16_t* const fixed[] = {u"CON", u"PRN", u"AUX", u"NUL"};
    for (const char16_t* name : fixed) {
        if (stem.compare(QStringView(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    // Needs exactly four characters with a digit from 1 to 9, so COM0 and COM10 pass.
    if (stem.size() == 4 && stem[3] >= u'1' && stem[3] <= u'9') {
        const QStringView prefix = stem.left(3);
        return prefix.compare(u"COM", Qt::CaseInsensitive) == 0
               || prefix.compare(u"LPT", Qt::CaseInsensitive) == 0;
    }
    return false;
}

bool IsTrailingTrimmed(QChar c)
{
    return c == u' ' || c == u'.';
}

} // namespace

bool IsSafeFileNamePart(QStringView part)
{
    // Also keeps back() below from being called on an empty part.
    if (part.isEmpty())
        return true;
    for (QChar c : part) {
        if (IsForbiddenChar(c))
            return false;
    }
    return !IsTrailingTrimmed(part.back()) && !IsReservedDeviceName(part);
}

QString MakeSafeFileNamePart(QStringView part)
{
    if (IsSafeFileNamePart(part))
        return part.toString();
    QString safe = part.toString();
    for (QChar& c : safe) {
        if (IsForbiddenChar(c))
            c = u'_';
    }
    // Walks back over the whole run of endings: "a.." becomes "a__".
    for (qsizetype i = safe.size() - 1; i >= 0 && IsTrailingTrimmed(safe[i]); --i)
        safe[i] = u'_';
    // Checked last, on the repaired text: "CON." is already "CON_" and needs no prefix, while
    // "con.txt" becomes "_con.txt".
    if (IsReservedDeviceName(safe))
        safe.prepend(u'_');
    return safe;
}

} // namespace Quenrix
