#pragma once

#include "analysis/ChartGeometry.h"
#include "records/ExplanationText.h"
#include "records/store/StoreRecords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QPagedPaintDevice;

// The report page of a finished test as plain data: the first layout (time, channel lines,
// curves, verdict, tested person) and the second, the corporate form. The details screen
// fills it; src/reports renders it into PNG captures and draws the PDF certificate from it.
namespace Quenrix {

struct ReportPage {
    // First layout. Texts are shown as they stand (already translated).
    QString timeLabel;
    QString maxLabel;
    struct Channel {
        QString name;      // channel label: the target's display name
        QString result;    // result label: the result text and " - " Cq minutes
        bool shown = true; // group and curve: not shown for a channel of type none
    };
    std::array<Channel, 4> channels; // red, yellow, blue, green
    CurveSet curves;                 // the four curves and the threshold line, scaled
    int rows = 0;                    // the time axis: number of point rows
    bool noPoints = false;           // the no-points note
    QString finalResult;
    QString cartridgeName;
    // Whose run the certificate is of: the sample name (NUL characters removed) and the
    // device's display name (its manufacturer identifier).
    QString sampleName;
    QString deviceName;

    // Second layout: the corporate form.
    QString corp_curtime;
    QString corp_name;
    QString corp_sex;
    QString corp_passport;
    QString corp_date_birth;
    QString corp_result; // translated: "positive", "negative", "Invalid" or the run's status
    QString corp_time_swab;
    QString corp_address;
    QString corp_clinic;
    QString corp_doctor_name;

    bool firstScreen = true; // which layout a capture renders

    // The certificate's second page: why the result reads as it does (translated, one reason
    // a line); no second page while empty.
    QString explanationTitle;
    QString explanation;
};

// What turns a report page into files. Implemented in src/reports; the composition root hands
// it to the session. Every file goes into `folder`, named with `unixNow` as the captures and
// the certificate are named.
class IReportRenderer {
public:
    virtual ~IReportRenderer() = default;
    // A PNG capture of the page's layout (page.firstScreen): "graphs_<t>.png" for the first,
    // "blank_<t>.png" for the second. "" when it could not be written.
    virtual QString PrepareImage(const ReportPage& page, const QString& folder,
                                 std::int64_t unixNow) = 0;
    // The A4 certificate "IPCResult_result_<t>.pdf": person data from `user` (may be null),
    // result word from page.corp_result compared with `translate` of "Invalid", "negative",
    // "positive" and the two statuses of a run without a result; test date and time from
    // `timeTestStartUnix` in local time, issue date and time from `unixNow`. The path is returned
    // even when writing failed (logged).
    virtual QString CreatePDF(const ReportPage& page, const UserData* user,
                              std::int64_t timeTestStartUnix, std::int64_t unixNow,
                              const QString& folder) = 0;
    // The same certificate into the file `path` the operator chose; false with `error` set.
    virtual bool WriteCertificate(const ReportPage& page, const UserData* user,
                                  std::int64_t timeTestStartUnix, std::int64_t unixNow,
                                  const QString& path, QString* error) = 0;
    // The same page drawn on a printer the operator chose (any paged device); false with
    // `error` set.
    virtual bool PrintCertificate(const ReportPage& page, const UserData* user,
                                  std::int64_t timeTestStartUnix, std::int64_t unixNow,
                                  QPagedPaintDevice& device, QString* error) = 0;
};

// Chooses the page's layout (the first when `isFirst`); with a user, fills the corporate form:
// today (from `unixNow`, local) as year/month/day, and the user's person and clinic data.
void SetReportScreen(ReportPage& page, bool isFirst, const UserData* user, std::int64_t unixNow);

// Gives the certificate its second page: the reasons `lines` under a title naming the sample.
void AddExplanationPage(ReportPage& page, const std::vector<ExplanationLine>& lines,
                        const QString& sampleName,
                        const std::function<QString(const QString&)>& translate);
// The sample name as the operator entered it (the cartridge code without NULs).
QString SampleNameOf(const CompletedTests& test);

// The report page of a stored test as the details screen fills it when it opens the test:
// every channel's curve drawn that is not of type none, the verdict by the settings'
// three-covid rule, the curves by their smoothing algorithm and `isRaw`, the corporate form
// from `currentUser` (may be null: the form stays empty). `isExternal`: the test was loaded
// from a sample file (its types, status and threshold come from the sample). `unixNow` dates
// the form's current-date field. UI thread or any thread that owns its inputs.
ReportPage BuildReportPage(const CompletedTests& test, const BasicParamsData& settings,
                           const UserData* currentUser,
                           const std::function<QString(const QString&)>& translate, bool isRaw,
                           std::int64_t unixNow, bool isExternal = false);

} // namespace Quenrix
