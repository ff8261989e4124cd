#pragma once

#include "app/screens/details/DetailsDesktop.h"

#include <functional>

// The details screen's host in the phone setting: the core answers names, texts and the
// store, the link names the connected device, the locator gives the mails their location;
// the renderer and the share sheet come from the composition root. UI thread.
namespace Quenrix {

class CoordinatesLocator;
class CoreDesktop;
class TransacterBluetooth;

class PhoneDetailsHost final : public IDetailsHost {
public:
    struct Parts {
        Samples& samples;
        IMailSender& mail;
        TransacterBluetooth& link;
        const CoordinatesLocator& locator;
        QString tempFolder;
        QString applicationVersion;
        TestSaver::Context saver;
        bool certificateExplains = false; // the certificate's second page
    };

    PhoneDetailsHost(CoreDesktop& core, Parts parts);

    void SetRenderer(IReportRenderer* r) { renderer = r; }
    void SetShareSheet(IShareSheet* s) { share = s; }
    void SetTempFolder(const QString& folder) { parts.tempFolder = folder; }
    // The shown texts of the screens that show this one (the core's own when empty).
    void SetTranslate(std::function<QString(const QString&)> t) { translate = std::move(t); }

    // Told when the screen is left (back to the archive or the menu) and after that.
    std::function<void(bool toMainMenu)> returnToMenu;
    std::function<void()> detailsLeft;
    // The swipe detector's switch and the archive's stepping (MainMenuDesktop::CallNext and
    // CallPrev), as the window has them.
    std::function<void()> swipeDetectionOff;
    std::function<void(bool next)> stepArchive;

    bool IsBluetooth() const override { return true; }
    Scheduler& Timers() override;
    MainDataStorage& Store() override;
    QString Translate(const QString& key) const override;
    QString GetManuf(const QString& uid) const override;
    std::optional<int> FirmwareOf(const QString& uid) const override;
    int SmoothingAlgorithm() const override;
    int ThreeCovidRule() const override;
    Samples& SampleWorkspace() override { return parts.samples; }
    QString TempFolder() const override { return parts.tempFolder; }
    IMailSender& Mail() override { return parts.mail; }
    IReportRenderer* Renderer() override { return renderer; }
    const UserData* CurrentUser() const override;
    QString CurrentUserName() const override;
    QString LocationText() const override;
    TestSaver::Context SaverContext() override { return parts.saver; }
    // The phone offers no Export…: the laboratory formats are written on the desktop.
    std::optional<ExportContext> StandardExportContext(QString* error) override
    {
        if (error)
            *error = QStringLiteral("the laboratory formats are exported on the desktop");
        return std::nullopt;
    }
    QString AppVersion() const override { return parts.applicationVersion; }
    QString ConnectedDeviceName() const override;
    void ReturnToMenu(bool toMainMenu) override;
    void DetailsLeft() override;
    IShareSheet* ShareSheet() override { return share; }
    bool CertificateExplains() const override { return parts.certificateExplains; }
    void SwipeDetectionOff() override
    {
        if (swipeDetectionOff)
            swipeDetectionOff();
    }
    void StepArchive(bool next) override
    {
        if (stepArchive)
            stepArchive(next);
    }

private:
    CoreDesktop& core;
    Parts parts;
    IReportRenderer* renderer = nullptr;
    IShareSheet* share = nullptr;
    std::function<QString(const QString&)> translate;
};

} // namespace Quenrix
