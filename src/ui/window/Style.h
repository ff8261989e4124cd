#pragma once

#include "app/cluster/GadgetElement.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

#include <functional>

// The look shared by every widget: a dark lab-monitor theme with strong contrast, and the
// element colours that carry a device's state.
namespace Quenrix::Ui {

// Shows a localization key in the current language.
using Translator = std::function<QString(const QString&)>;

QColor ElementColour(GadgetElement::Colour colour);
// Text drawn on an element background: dark on lime, white elsewhere.
QColor ElementTextColour(GadgetElement::Colour colour);

inline const QColor kWindowBg{24, 27, 38};
inline const QColor kPanelBg{34, 38, 54};
inline const QColor kHeaderBg{46, 51, 72};
inline const QColor kText{236, 238, 245};
inline const QColor kMutedText{160, 166, 190};
inline const QColor kSelection{255, 214, 64};
// The optical channels 0..3.
QColor ChannelColour(int channel);

// The application-wide style sheet (buttons, inputs, docks) of the dark theme.
QString StyleSheet();

QFont UiFont(int pixelSize, bool bold = false);

// The header's buttons drawn as icons when the window is too narrow for their captions.
enum class HeaderIcon { Options, LogOut, FullScreen, Windowed };
QIcon MakeHeaderIcon(HeaderIcon kind);

} // namespace Quenrix::Ui
