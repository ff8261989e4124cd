#pragma once

#include "analysis/ChartGeometry.h"
#include "app/screens/details/ReportPage.h"
#include "app/screens/selected/SelectedDeviceDesktop.h"
#include "app/services/ErrorMailLogger.h"
#include "app/services/ShareSheet.h"
#include "protocol/Enums.h"
#include "records/ExplanationText.h"
#include "records/exports/StandardExport.h"
#include "records/exports/TestSaver.h"
#include "records/store/StoreRecords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The result details screen: one finished test reviewed (who and when, each channel's target
// and result, the verdict, the curves) with the actions on it (save, report and mail, delete).
// Opened by the selected device screen's Results button, by the archive and by a file loaded
// for review. The widget renders View and forwards clicks here. UI thread only.
namespace Quenrix {

class MainDataStorage;
class Samples;
class Scheduler;

// What the details screen needs from the rest of the application.
class IDetailsHost {
public:
    virtual ~IDetailsHost() = default;

    virtual bool IsBluetooth() const = 0;
    virtual Scheduler& Timers() = 0;
    virtual MainDataStorage& Store() = 0;
    virtual QString Translate(const QString& key) const = 0;
    virtual QString GetManuf(const QString& uid) const = 0;
    virtual std::optional<int> FirmwareOf(const QString& uid) const = 0;
    // The options: the chosen smoothing algorithm and the three-covid rule.
    virtual int SmoothingAlgorithm() const = 0;
    virtual int ThreeCovidRule() const = 0;
    // The shared sample workspace the .csv files are written through.
    virtual Samples& SampleWorkspace() = 0;
    // Where report images, certificates and files to mail go.
    virtual QString TempFolder() const = 0;
    virtual IMailSender& Mail() = 0;
    // Null: no renderer, captures and certificates come back as "".
    virtual IReportRenderer* Renderer() = 0;
    // Null when nobody is logged in.
    virtual const UserData* CurrentUser() const = 0;
    virtual QString CurrentUserName() const = 0;
    virtual QString LocationText() const = 0; // "" when unknown
    // What the save button's TestSaver is built from (the screen adds its own label).
    virtual TestSaver::Context SaverContext() = 0;
    // The site's part of the standard exports (product word, HL7 names, target codes);
    // nullopt with *error when the site's code table cannot be read.
    virtual std::optional<ExportContext> StandardExportContext(QString* error) = 0;
    // Phone only: the diagnostic line's parts.
    virtual QString AppVersion() const = 0;
    virtual QString ConnectedDeviceName() const = 0;

    // Back to the main menu or the archive, whichever the menu was showing.
    virtual void ReturnToMenu(bool toMainMenu) = 0;
    // The selected device screen hears that the details were left.
    virtual void DetailsLeft() = 0;
    // Where the share buttons hand their files; null: sharing is not available here.
    virtual IShareSheet* ShareSheet() { return nullptr; }
    // Phone swipes: one gesture gives one action, and the archive steps to the next (or the
    // previous) test, which opens here.
    virtual void SwipeDetectionOff() {}
    virtual void StepArchive(bool /*next*/) {}
    // Whether the certificate carries the reasons of its result on a second page (the site's
    // certificate/explanationPage).
    virtual bool CertificateExplains() const { return false; }
};

class DetailsDesktop {
public:
    static constexpr double kTweeningTime = 0.2;
    static constexpr double kReportStep = 0.1;
    static constexpr double kShownY = -93;
    static constexpr double kHiddenY = -1569;
    static constexpr double kDimmedAlpha = 0.15;
    static inline const QString kReportTask = QStringLiteral("details report");
    static inline const QString kDeactivateTask = QStringLiteral("details deactivate");
    static inline const QString kFlashTask = QStringLiteral("details swipe flash");
    // The white flash of a swipe: its animation, and how long it stays after it.
    static constexpr double kFlashSeconds = 0.2;
    static constexpr double kFlashLinger = 0.05;

    // Which parts the screen's layout has.
    struct Layout {
        bool hasChartsButton = false; // phone: the chart area opens on demand
        bool hasDeviceLabel = true;
        bool hasDiagnosticLabel = false;
    };

    struct ResultLine {
        QString typeName; // translated
        QString result;   // translated, or the Cq minutes
        bool colourFlag = true;
        bool legendEnabled = true;
        double backgroundAlpha = 1.0;
        bool curveShown = true;
    };

    struct View {
        bool active = false; // as the panel object is
        bool shown = false;  // as it moves to
        double panelY = kHiddenY;
        double backdropAlpha = 0;
        bool draggable = false;
        int backgroundScalePlays = 0;
        int legendGridRepositions = 0;

        QString userLine;
        QString dateLine;
        std::array<ResultLine, 4> lines; // red, yellow, blue, green
        QString status;
        QString verdict;
        QString deviceLabel;
        QString diagnostic; // phone

        bool saveButton = false;
        bool deleteButton = false;
        bool confirmDeleteButton = false; // the delete's confirm step, gone after a while
        int confirmDeletePlays = 0;
        bool emailButton = false; // corporate mode only
        bool reportButton = true;
        bool savedLabel = false; // where the file went
        QString savedText;
        int savedPlays = 0;

        // The chart.
        bool rawToggle = false;
        bool chartArea = false;
        bool chartsButtonShown = false; // phone
        QString chartsButtonKey;        // key, phone
        bool noPointsNote = false;
        bool partialCurves = false; // a stopped or failed run: what was measured until then
        int rows = 0;
        QString maxLabel;
        bool thresholdShown = false;
        std::optional<CurveSet> curves;
        int curveRedraws = 0;

        // The certificate straight from the screen (desktop): "Save as PDF…" and "Print…".
        // Only for a run that finished and whose verdict holds: the certificate of an aborted,
        // failed or invalid run would read Negative.
        // The audit trail's entries of this test, oldest first: "MM-dd HH:mm  action · operator".
        std::vector<QString> auditLines;

        bool certificateButtons = false;
        QString certificateNote; // where the last certificate went ("" none)
        int certificateNotes = 0;

        // "Export…" (desktop): the shown test as RDML, HL7 v2 or FHIR, also a stopped or
        // failed run (which the formats mark as without result).
        bool exportButton = false;
        QString exportNote; // where the last export went ("" none)
        int exportNotes = 0;
        // The white flash of a swipe (phone); flashPlays counts its animations.
        bool whiteFlash = false;
        int flashPlays = 0;
        // The share buttons (phone, where a share sheet is offered); where the last share went
        // ("" none).
        bool shareButtons = false;
        QString shareNote;
        int shareNotes = 0;

        // "Why this result?": the control while a test is shown, its caption's key, and the
        // reasons (translated, one a line) while they are open.
        bool whyButton = false;
        QString whyButtonKey;
        bool whyShown = false;
        QString whyText;

        bool isEmailing = false;
        // One line about the last action that did not work ("" none); version counts lines.
        QString message;
        int messageVersion = 0;
    };

    DetailsDesktop(IDetailsHost& host, Layout layout);
    ~DetailsDesktop();
    DetailsDesktop(const DetailsDesktop&) = delete;
    DetailsDesktop& operator=(const DetailsDesktop&) = delete;

    // The screen the last Init filled; nullptr before and after its lifetime.
    static DetailsDesktop* Self() { return self; }

    void Init(const CompletedTests& test, bool needToShow);
    void Show();
    void Hide();
    void Return();
    void CallHidePanel();
    void DrawGraphs();
    void ClickedRawData(bool toggle);
    // `colour`: "red", "yellow", "blue" or "green".
    void ClickedLegend(const QString& colour);
    void ChartsButtonClicked();
    void ClickedSaveResults(bool needLisSave);
    // Writes the .csv of the shown test into `folder`; its path, or "" without a sample.
    QString ClickedSaveResultsBluetooth(const QString& folder);
    void ClickedPDF();
    void ClickedEmail();
    // Phone: the report image and the .csv (or the .csv alone) to the share sheet, once the
    // frame is drawn.
    void ClickedShareMobile();
    void ClickedSharPointsMobile();
    // Phone: a swipe to the right steps to the next archived test, to the left to the
    // previous one, with a brief white flash.
    void Swiped(bool right);

    // The files a report sequence wrote: the first capture, the certificate (phone, and
    // corporate mode) and the .csv of the service mail; "" for what was not made.
    struct ReportFiles {
        QString image;
        QString certificate;
        QString csv;
    };
    const ReportFiles& LastReport() const { return lastReport; }
    // Told when a report sequence has written its files, before its service mail leaves.
    std::function<void(const ReportFiles&)> reportWritten;
    // Told whenever a result mail of this screen has ended, sent or not.
    std::function<void(bool sent, const QString& message)> mailEnded;
    // The certificate of the shown test into `path` (the view's file dialog chose it), or onto
    // the printer the view's print dialog set up. False (and a message) when it was not made.
    bool ClickedSaveCertificate(const QString& path);
    bool ClickedPrintCertificate(QPagedPaintDevice& printer);
    // The file the save dialog proposes: the certificate's name in the results folder.
    QString CertificateSuggestion() const;
    // The shown test in a standard format into `path` (the view's dialog chose the format and
    // the file). False (and a message) when it was not written.
    bool ClickedExportStandard(StandardFormat format, const QString& path);
    // The file the export dialog proposes: named as the sample file, in the results folder.
    QString ExportSuggestion(StandardFormat format) const;
    void DeleteElement();
    // The delete button asks first: its confirm button does the delete.
    void ClickedDelete();
    void ClickedDeleteConfirmed();
    void CompleteTest();
    // Fills the texts again in the current language (flags and curves stay).
    void Retranslate();
    // Opens or closes the reasons of the shown result.
    void ClickedWhy();
    // The reasons of the shown test, as its files explain it too.
    std::vector<ExplanationLine> WhyLines() const;

    // What the screen shows of a test, from the test alone (the report page of a stored test
    // is built from the same).
    struct Content {
        std::array<ResultLine, 4> lines;
        std::array<QString, 4> words; // the result words the report page shows
        QString status;
        QString verdict;
        bool foundVirus = false;
        bool valid = false;
        // Stopped or failed: the curves are partial and no verdict stands as the result.
        bool incomplete = false;
        // The key of the certificate's result: the verdict's word, or the status of an
        // incomplete run.
        QString resultKey;
    };
    // `myTest` as Init leaves it (a clone, external conversions done); `hadSample`: the test
    // that was opened had a sample.
    static Content FillContent(const CompletedTests& myTest, bool hadSample, bool isBluetooth,
                               int threeCovidRule,
                               const std::function<QString(const QString&)>& tr);
    // A loaded file: types and status from its sample.
    static void ApplyExternal(CompletedTests& myTest);
    // The threshold line's value: the test's, or the sample's for a loaded file.
    static double ThresholdOf(const CompletedTests& myTest, bool isExternal);
    // The curves on a common scale; nullopt with fewer than two rows of points.
    static std::optional<CurveSet> BuildCurves(const CompletedTests& myTest,
                                               const std::array<bool, 4>& shown, bool isRaw,
                                               int smoothingAlgorithm, double threshold);
    static QString MaxLabelText(double scaleMax);

    static AnalizType GetChannelType(ChannelType channelType);
    // " - " and the Cq minutes of a channel whose threshold time is set and not in minute 0.
    static QString GetMinuteString(const CompletedTests& test, int channel);
    // The status line of a test (desktop), translated.
    static QString StatusLine(const CompletedTests& test,
                              const std::function<QString(const QString&)>& tr);
    // Whether a certificate tells the truth about the test: a finished run, not stopped, with
    // a sample whose verdict is a detection or a valid negative.
    static bool CertificateHolds(const CompletedTests& test, bool hadSample, bool foundVirus,
                                 bool valid);

    // The screen state.
    bool isExternal = false;
    bool isRed = true;
    bool isYellow = true;
    bool isBlue = true;
    bool isGreen = true;
    std::array<bool, 4> enabledLegends{true, true, true, true};
    bool generalFoundVirus = false;
    bool generalValid = false;
    bool isEmailing = false;
    bool isHiding = false;
    double tweeningTime = kTweeningTime;

    const std::optional<CompletedTests>& MyTest() const { return myTest; }
    bool HadSample() const { return hadSample; }
    // The result words the report page shows per channel.
    const std::array<QString, 4>& ResultWords() const { return words; }
    // The certificate's result key (Content::resultKey of the shown test).
    const QString& ResultKey() const { return resultKey; }
    const View& GetView() const { return view; }
    // The report page as the last Init or report request prepared it.
    const ReportPage& Page() const { return page; }
    const Layout& GetLayout() const { return layout; }
    std::function<void()> viewChanged;

private:
    QString T(const QString& key) const;
    void Changed();
    void FillTexts();
    void FillWhy();
    void UpdateBGs();
    std::array<bool*, 4> Flags();
    void PrepareReport();
    // The certificate's page of the shown test; nullopt (and a message) when none is offered.
    std::optional<ReportPage> CertificatePage(std::int64_t unixNow);
    void CertificateNote(const QString& where);
    // The .csv file of `test` (null: none, logged) in `folder`; its path, "" without a sample.
    std::optional<ExportContext> ExportContextFor(QString* error) const;
    QString SaveResultsCsv(const CompletedTests* test, const QString& folder);
    // The start of a report or mail sequence: the flag set, the page prepared and copied, the
    // time that names its files and the folder they go to.
    struct ReportRun {
        std::int64_t t;
        QString folder;
        std::shared_ptr<ReportPage> page;
    };
    ReportRun BeginReport();
    // A capture of the page's current layout; "" without a renderer.
    QString Capture(const ReportPage& report, const QString& folder, std::int64_t t);
    // The sequence's own steps are done; the flag waits for the mails still out.
    void EndReportSequence();
    static void AuditMailed(const CompletedTests& test, const QString& to);
    void Shared(const IShareSheet::Result& result);
    void Step(std::function<void()> next);
    void MailStarted();
    void MailEnded(bool sent, const QString& message);
    void ReportFailed(const QString& key, const QString& detail = {});
    void Message(const QString& text);
    std::int64_t UnixNow() const;

    IDetailsHost& host;
    Layout layout;
    View view;
    std::optional<CompletedTests> myTest;
    bool hadSample = false;
    std::array<QString, 4> words;
    QString resultKey;
    ReportPage page;
    ConfirmButtonScript deleteConfirm;
    int pendingMails = 0;
    bool sequenceRunning = false;
    ReportFiles lastReport;

    static inline DetailsDesktop* self = nullptr;
};

// Fills the report page from what the details screen shows.
class ExternalReportPreparator {
public:
    // What Prepare reads of the screen.
    struct Source {
        std::array<QString, 4> typeNames;
        std::array<QString, 4> results; // the result words (not the Cq minutes)
        QString maxLabel;
        QString verdict;
        bool foundVirus = false;
        QString resultKey; // "" : "positive" when foundVirus, else "negative"
        std::array<bool, 4> colourFlags{true, true, true, true};
        bool isRaw = false;
        int smoothingAlgorithm = 0;
        double threshold = 0;
    };

    static void Prepare(const DetailsDesktop& details, const CompletedTests* test, ReportPage& page,
                        const std::function<QString(const QString&)>& tr, int smoothingAlgorithm);
    static void Prepare(const Source& source, const CompletedTests* test, ReportPage& page,
                        const std::function<QString(const QString&)>& tr);
};

} // namespace Quenrix
