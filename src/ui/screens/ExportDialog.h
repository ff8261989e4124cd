#pragma once

#include "records/exports/StandardExport.h"
#include "ui/window/Style.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace Quenrix::Ui {

// The save dialog of the standard exports (details screen, archive): the file and, by the
// chosen filter, the format; a name typed without the format's extension gets it. Nullopt when
// the operator cancels. `suggestion` proposes the file of a format.
std::optional<std::pair<StandardFormat, QString>>
ChooseExportFile(QWidget* parent, const Translator& tr,
                 const std::function<QString(StandardFormat)>& suggestion);

} // namespace Quenrix::Ui
