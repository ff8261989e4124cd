#pragma once

#include "app/screens/console/ConsolePresenter.h"
#include "ui/window/Style.h"

#include <QWidget>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace Quenrix::Ui {

// The service console: the device and command choosers, the command's parameters, Send (and
// the confirmation of a changing command), the decoded answer and the raw reports; beside it
// (below it on a narrow window such as the phone's) the live report trace with its switch,
// pause, device filter and the two ways to save it. Renders ConsolePresenter::View.
class ConsoleView final : public QWidget {
public:
    ConsoleView(ConsolePresenter& presenter, Translator translate, QWidget* parent = nullptr);

    void Render();
    // Where Save writes (path, JSON lines?); the window's file dialog when empty.
    std::function<QString(bool jsonLines)> chooseSavePath;

    QComboBox& Devices() const { return *devices; }
    QComboBox& Commands() const { return *commands; }
    QPushButton& SendButton() const { return *send; }
    QPushButton& ConfirmButton() const { return *confirm; }
    QTableWidget& Fields() const { return *fields; }
    QPlainTextEdit& TraceLines() const { return *trace; }
    QLineEdit* ParamEdit(const QString& name) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString T(const QString& key) const { return translate ? translate(key) : key; }
    void RebuildParams();
    void Save(bool jsonLines);

    ConsolePresenter& presenter;
    Translator translate;
    QBoxLayout* columns = nullptr;
    QComboBox* devices = nullptr;
    QComboBox* commands = nullptr;
    QFormLayout* params = nullptr;
    QWidget* paramBox = nullptr;
    QPushButton* send = nullptr;
    QLabel* confirmText = nullptr;
    QPushButton* confirm = nullptr;
    QPushButton* cancel = nullptr;
    QLabel* error = nullptr;
    QLabel* result = nullptr;
    QTableWidget* fields = nullptr;
    QPlainTextEdit* reports = nullptr;
    QCheckBox* traceOn = nullptr;
    QCheckBox* pause = nullptr;
    QComboBox* filter = nullptr;
    QPushButton* saveText = nullptr;
    QPushButton* saveJson = nullptr;
    QPlainTextEdit* trace = nullptr;
    int shownCommand = -1;
    bool rendering = false;
};

} // namespace Quenrix::Ui
