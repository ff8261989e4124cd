#pragma once

#include "app/services/ShareSheet.h"

#include <QUrl>

#include <functional>
#include <memory>

// The share sheet of a desktop: one file opens in the desktop's application for it, several
// are put together in a fresh folder of their own that opens in the file manager (both through
// the desktop's URL handler, the XDG portal's OpenURI where there is one). When the desktop has
// no handler, the fallback sheet (the window's copy-to-folder chooser) takes the files. Android
// builds hand the same files to their share intent instead. UI thread.
namespace Quenrix {

class DesktopShareSheet final : public IShareSheet {
public:
    using Opener = std::function<bool(const QUrl&)>;

    // `stagingFolder`: where several files are gathered (in the cache folder); `open`:
    // QDesktopServices::openUrl unless a test gives its own.
    DesktopShareSheet(QString stagingFolder, std::unique_ptr<IShareSheet> fallback,
                      Opener open = {});
    Result Share(const QStringList& files) override;

private:
    QString staging;
    std::unique_ptr<IShareSheet> fallback;
    Opener open;
    int batches = 0;
};

} // namespace Quenrix
