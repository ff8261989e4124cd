#pragma once

#include "app/screens/archive/ArchiveManager.h"
#include "records/exports/StandardExport.h"
#include "ui/window/Style.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QListView;
class QPushButton;

// The archive on the desktop: the archived tests as a list, newest first, one painted row per
// test (identifier, start time, the per-channel results or the verdict badge, the error and
// aborted badges, the marker of a result not opened yet, and at its right end whether it
// reached each laboratory system it was queued for: delivered, waiting or refused). The rows
// are the ArchiveManager's plain records behind a list model, so a large archive costs no
// widgets. A double click or Enter opens the row's test; the header leads back to the cluster
// grid.
namespace Quenrix {

class ArchiveManager;
struct TestPlaskDesktop;

namespace Ui {

// The text key of a delivery mark's state ("delivered", "waiting", "refused").
QString DeliveryWordKey(DeliveryMark::State state);

// The ArchiveManager's rows as a Qt list model; the delegate reads the rows themselves.
class ArchiveModel final : public QAbstractListModel {
public:
    static constexpr int kRowRole = Qt::UserRole + 1; // the row's position (counterNum)

    ArchiveModel(ArchiveManager& archive, Translator translate, QObject* parent = nullptr);
    ~ArchiveModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const TestPlaskDesktop* RowAt(int row) const;
    // The identifier line as shown (the cartridge ID or the "not set" text).
    QString IdentifierText(const TestPlaskDesktop& row) const;
    // One line per laboratory system the test was queued for: "HL7: delivered".
    QStringList DeliveryLines(const TestPlaskDesktop& row) const;
    QString Translate(const QString& key) const { return tr(key); }

private:
    ArchiveManager& archive;
    Translator tr;
};

class ArchiveDelegate final : public QStyledItemDelegate {
public:
    static constexpr int kRowHeight = 66;

    explicit ArchiveDelegate(ArchiveModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ArchiveModel& model;
};

class ArchiveView final : public QWidget {
public:
    ArchiveView(ArchiveManager& archive, Translator translate, QWidget* parent = nullptr);
    ~ArchiveView() override;

    // The header's count and the empty-list note.
    void Render();
    void Retranslate();

    // A phone's archive: a tab bar leads back, and one tap opens a result.
    void SetTouchMode(bool on);

    QListView& List() const { return *list; }
    ArchiveModel& Model() const { return *model; }
    QPushButton& BackButton() const { return *back; }
    QPushButton& ExportButton() const { return *exportButton; }
    QString ExportNote() const;

    // The selected tests (the current one when none is selected) in `format` into `path`, as
    // the Export… button does once its dialog chose; the note under the header says how it went.
    bool ExportSelected(StandardFormat format, const QString& path);

    std::function<void()> backClicked;

private:
    ArchiveManager& archive;
    Translator tr;
    ArchiveModel* model = nullptr;
    QListView* list = nullptr;
    QLabel* title = nullptr;
    QLabel* count = nullptr;
    QLabel* hint = nullptr;
    QLabel* empty = nullptr;
    QPushButton* back = nullptr;
    QPushButton* exportButton = nullptr;
    QLabel* exportNote = nullptr;

    std::vector<int> ChosenRows() const;
    bool touch = false;
};

} // namespace Ui
} // namespace Quenrix
