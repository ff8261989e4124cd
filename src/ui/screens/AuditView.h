#pragma once

#include "app/screens/audit/AuditDesktop.h"
#include "ui/window/Style.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The audit trail's window for administrators: the filter (time span, operator, device,
// test), the chain's state, the entries as a table, and exports as CSV and PDF. Renders
// AuditDesktop's view and hands the filter and the exports to it. Opened from the options'
// accounts section; the save-file chooser is a seam so that tests export without a dialog.
namespace Quenrix::Ui {

class AuditView final : public QWidget {
public:
    // Returns the chosen file, "" when cancelled.
    using FileChooser = std::function<QString(const QString& title, const QString& suggested,
                                              const QString& filter)>;

    AuditView(AuditDesktop& presenter, Translator translate, QWidget* parent = nullptr);

    void Render();
    void Retranslate();

    FileChooser chooseFile;

    // For tests.
    QLabel& ChainLine() const { return *chain; }
    QTableWidget& Table() const { return *table; }
    QComboBox& OperatorChoice() const { return *operatorChoice; }
    QLineEdit& DeviceEdit() const { return *device; }
    QLineEdit& TestEdit() const { return *test; }
    QPushButton& ApplyButton() const { return *apply; }
    QPushButton& CsvButton() const { return *csv; }
    QPushButton& PdfButton() const { return *pdf; }
    QLabel& Message() const { return *message; }

private:
    void ApplyFilter();
    void Export(bool asPdf);
    QString Translate(const char* key) const;

    AuditDesktop& presenter;
    Translator tr;
    QLabel* title = nullptr;
    QLabel* chain = nullptr;
    QCheckBox* fromOn = nullptr;
    QDateTimeEdit* from = nullptr;
    QCheckBox* toOn = nullptr;
    QDateTimeEdit* to = nullptr;
    QLabel* operatorLabel = nullptr;
    QComboBox* operatorChoice = nullptr;
    QLabel* deviceLabel = nullptr;
    QLineEdit* device = nullptr;
    QLabel* testLabel = nullptr;
    QLineEdit* test = nullptr;
    QPushButton* apply = nullptr;
    QTableWidget* table = nullptr;
    QPushButton* csv = nullptr;
    QPushButton* pdf = nullptr;
    QPushButton* close = nullptr;
    QLabel* message = nullptr;
};

} // namespace Quenrix::Ui
