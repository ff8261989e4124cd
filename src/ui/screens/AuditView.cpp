/*
 * Builds the window that shows the audit trail and passes the user's wishes on to the presenter.
 * ApplyFilter collects the widgets' values into one AuditFilter and gives it to the presenter. The
 * viewChanged hook leads back to Render, which redraws the chain line, the operator list and the
 * table from the presenter's view. No entries are kept here beyond the table's cells. Retranslate
 * sets the fixed texts and ends in Render, because the chain line and the operator list hold
 * translated text too.
 */
#include "ui/screens/AuditView.h"

#include "app/services/Localization.h"
#include "reports/AuditReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Quenrix::Ui {

namespace {

// Must match the number of keys in HeaderKeys and of values in Render's fields array, and all
// three share one order: a column added or moved in one place has to change in the others.
constexpr int kColumns = 7;
QStringList HeaderKeys()
{
    return {TrKey("audit time"),   TrKey("audit operator"), TrKey("audit workstation"),
            TrKey("audit action"), TrKey("audit object"),   TrKey("audit before"),
            TrKey("audit after")};
}

} // namespace

// Widgets are created without texts; the Retranslate call at the end fills them in. That call has
// to stay last, since it reaches nearly every widget made here, and the presenter must outlive the
// window, which holds it by reference.
AuditView::AuditView(AuditDesktop& p, Translator translate, QWidget* parent)
    : QWidget(parent), presenter(p), tr(std::move(translate))
{
    setObjectName(QStringLiteral("auditView"));
    // A window of its own: it paints the dark theme's background itself.
    setAttribute(Qt::WA_StyledBackground);
    // The selector uses the object name set above, so the window colour does not spread to the
    // child widgets. %1 to %4 are window, panel, text and header colours, filled by one arg call.
    setStyleSheet(QStringLiteral("QWidget#auditView { background: %1; }"
                                 "QTableWidget { background: %2; alternate-background-color: %1;"
                                 " color: %3; gridline-color: #454b66; }"
                                 "QHeaderView { background: %4; }"
                                 "QDateTimeEdit { background: #11131c; color: %3; padding: 3px; }"
                                 "QHeaderView::section { background: %4; color: %3; padding: 4px;"
                                 " border: 0; border-right: 1px solid #454b66; }")
                      .arg(kWindowBg.name(), kPanelBg.name(), kText.name(), kHeaderBg.name()));
    auto* layout = new QVBoxLayout(this);
    title = new QLabel(this);
    title->setFont(UiFont(22, true));
    layout->addWidget(title);
    chain = new QLabel(this);
    chain->setObjectName(QStringLiteral("auditChain"));
    chain->setWordWrap(true);
    layout->addWidget(chain);

    auto* filters = new QHBoxLayout();
    // Both boxes start unticked, so the dates beside them are suggestions (the last seven days)
    // that do not limit the list until their box is ticked.
    fromOn = new QCheckBox(this);
    from = new QDateTimeEdit(QDateTime::currentDateTime().addDays(-7), this);
    toOn = new QCheckBox(this);
    to = new QDateTimeEdit(QDateTime::currentDateTime(), this);
    for (QDateTimeEdit* e : {from, to}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        e->setMinimumWidth(170);
    }
    operatorLabel = new QLabel(this);
    operatorChoice = new QComboBox(this);
    operatorChoice->setMinimumWidth(140);
    deviceLabel = new QLabel(this);
    device = new QLineEdit(this);
    testLabel = new QLabel(this);
    test = new QLineEdit(this);
    test->setPlaceholderText(QStringLiteral("KEY/UNIXTIME"));
    apply = new QPushButton(this);
    for (QWidget* w :
         std::initializer_list<QWidget*>{fromOn, from, toOn, to, operatorLabel, operatorChoice,
                                         deviceLabel, device, testLabel, test, apply})
        filters->addWidget(w);
    filters->addStretch(1);
    layout->addLayout(filters);
    connect(apply, &QPushButton::clicked, this, [this] { ApplyFilter(); });
    // Enter in the two text fields applies the whole filter, as the button does. Changing a date,
    // a box or the operator waits for one of these.
    connect(test, &QLineEdit::returnPressed, this, [this] { ApplyFilter(); });
    connect(device, &QLineEdit::returnPressed, this, [this] { ApplyFilter(); });

    table = new QTableWidget(0, kColumns, this);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    table->setAlternatingRowColors(true);
    layout->addWidget(table, 1);

    auto* actions = new QHBoxLayout();
    message = new QLabel(this);
    csv = new QPushButton(this);
    pdf = new QPushButton(this);
    close = new QPushButton(this);
    actions->addWidget(message, 1);
    actions->addWidget(csv);
    actions->addWidget(pdf);
    actions->addWidget(close);
    layout->addLayout(actions);
    connect(csv, &QPushButton::clicked, this, [this] { Export(false); });
    connect(pdf, &QPushButton::clicked, this, [this] { Export(true); });
    connect(close, &QPushButton::clicked, this, [this] {
        presenter.Hide();
        hide();
    });

    chooseFile = [this](const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, suggested, filter);
    };
    // Assigning replaces whatever was hooked here before, so one view at a time follows the
    // presenter.
    presenter.viewChanged = [this] { Render(); };
    Retranslate();
}

// The member tr hides QObject::tr, so texts go through the given translator. Without one the key
// itself is shown.
QString AuditView::Translate(const char* key) const
{
    const QString k = QString::fromLatin1(key);
    return tr ? tr(k) : k;
}

void AuditView::Retranslate()
{
    setWindowTitle(Translate("audit title"));
    title->setText(Translate("audit title"));
    fromOn->setText(Translate("audit from"));
    toOn->setText(Translate("audit to"));
    operatorLabel->setText(Translate("audit operator"));
    deviceLabel->setText(Translate("audit device"));
    testLabel->setText(Translate("audit test"));
    apply->setText(Translate("audit filter"));
    csv->setText(Translate("audit export csv"));
    pdf->setText(Translate("audit export pdf"));
    close->setText(Translate("audit close"));
    QStringList headers;
    for (const QString& h : HeaderKeys())
        headers << (tr ? tr(h) : h);
    table->setHorizontalHeaderLabels(headers);
    Render();
}

void AuditView::Render()
{
    const AuditDesktop::View& v = presenter.GetView();
    const QString line = v.intact ? Translate("audit chain intact").arg(v.total)
                                  : Translate("audit chain broken").arg(v.brokenAt);
    // The two chain keys need a number put into their text: the total when intact, the place of
    // the break when not. Any other key is translated as it stands.
    QString text = v.chainKey == QLatin1String("audit chain intact")
                           || v.chainKey == QLatin1String("audit chain broken")
                       ? line
                   : tr ? tr(v.chainKey)
                        : v.chainKey;
    if (!v.intact && !v.chainProblem.isEmpty())
        text += QStringLiteral("\n") + v.chainProblem;
    chain->setText(text);
    chain->setStyleSheet(v.intact ? QStringLiteral("color: #7bd88f; font-weight: bold;")
                                  : QStringLiteral("color: #ff6b6b; font-weight: bold;"));
    // Refilling the list would lose the user's choice, so its data is remembered and looked up
    // again afterwards. The signals are blocked because clearing and adding move the current index
    // without the user having chosen anything.
    const QString chosen = operatorChoice->currentData().toString();
    operatorChoice->blockSignals(true);
    operatorChoice->clear();
    operatorChoice->addItem(Translate("audit any"), QString());
    for (const QString& name : v.operators)
        operatorChoice->addItem(name, name);
    // findData gives -1 when the chosen operator is no longer listed, and max turns that into 0,
    // the "any" entry. With "any" first, a name found second in v.operators is restored at index
    // 2.
    operatorChoice->setCurrentIndex(std::max(0, operatorChoice->findData(chosen)));
    operatorChoice->blockSignals(false);

    // Surplus rows from a longer earlier list are dropped here. In the rows that stay, setItem
    // deletes the old cell and the table owns the new one.
    table->setRowCount(static_cast<int>(v.rows.size()));
    for (int r = 0; r < static_cast<int>(v.rows.size()); ++r) {
        const AuditRow& row = v.rows[static_cast<std::size_t>(r)];
        const QString fields[kColumns] = {row.time,   row.operatorName, row.workstation, row.action,
                                          row.object, row.before,       row.after};
        for (int c = 0; c < kColumns; ++c)
            table->setItem(r, c, new QTableWidgetItem(fields[c]));
    }
    table->resizeColumnsToContents();
    const bool any = !v.rows.empty();
    csv->setEnabled(any);
    pdf->setEnabled(any);
    // Without a read error the message is left alone, so a redraw does not wipe the note of a
    // finished export.
    if (!v.readError.isEmpty())
        message->setText(v.readError);
}

// An unticked date leaves its filter field at the default, and "any" passes the empty string
// stored as its data.
void AuditView::ApplyFilter()
{
    AuditFilter f;
    if (fromOn->isChecked())
        f.from = from->dateTime();
    if (toOn->isChecked())
        f.to = to->dateTime();
    f.operatorName = operatorChoice->currentData().toString();
    f.device = device->text().trimmed();
    f.test = test->text().trimmed();
    // Cleared before the filter is handed over: a Render that follows from SetFilter may write a
    // read error, which clearing afterwards would erase.
    message->clear();
    presenter.SetFilter(f);
}

void AuditView::Export(bool asPdf)
{
    const QString path =
        chooseFile
            ? chooseFile(asPdf ? Translate("audit export pdf") : Translate("audit export csv"),
                         asPdf ? QStringLiteral("audit.pdf") : QStringLiteral("audit.csv"),
                         asPdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("CSV (*.csv)"))
            : QString();
    // A cancelled dialog, or no chooser at all, gives an empty path, and the earlier message
    // stays.
    if (path.isEmpty())
        return;
    QString error;
    // The PDF is written from the presenter's current view, the CSV by the presenter itself. Both
    // report through the same error text, which is shown as it comes when the export fails.
    const bool ok = asPdf ? WriteAuditPdf(presenter.GetView(), tr, path, &error)
                          : presenter.ExportCsv(path, &error);
    message->setText(ok ? Translate("audit exported").arg(path) : error);
}

} // namespace Quenrix::Ui
