#pragma once

#include <QString>
#include <QStringView>

// Parts of result file names that come from outside (the typed or scanned cartridge code, the
// device's manufacturer identifier). A part is safe when a name built from it cannot leave
// its folder and is a valid file name on Linux, Windows and macOS: no '/' or '\', no control
// characters (below U+0020, U+007F), none of < > : " | ? *, no trailing space or dot (which
// also rules out "." and ".."), and not a reserved device name (CON, PRN, AUX, NUL, COM1..9,
// LPT1..9, in any case, also with an extension such as "con.txt"). An empty part is safe: it
// adds nothing to the name.
namespace Quenrix {

bool IsSafeFileNamePart(QStringView part);

// The part itself when safe; otherwise every disallowed character, and every trailing space
// or dot, becomes '_', and a reserved device name gets a leading '_'. The result is always
// safe.
QString MakeSafeFileNamePart(QStringView part);

} // namespace Quenrix
