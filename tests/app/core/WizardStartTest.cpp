// The wizard's last step: the start checks, the test record and the start in each setting.
#include "app/core/TestPreparator.h"
#include "app/core/WizardController.h"
#include "records/store/MainDataStorage.h"
#include "support/NullGadgetHost.h"
#include "support/TimeZoneGuard.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace Quenrix {
namespace {

// 5 March 2024 09:07:02 UTC.
constexpr double kNow = 1709629622.0;

class WizardStart : public ::testing::Test, public IWizardHost {
protected:
    WizardStart()
        : store({folder.path(), QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}})
    {
        store.Init();
        elementHost.store = &store;
        element.uid = QStringLiteral("1A2B3C");
        element.deviceStatus.assayStatus = AssayStatus::Injected;
        element.deviceStatus.uPercentBatteryCharge = 80;
        WizardController::onDebug = [this](const QString& text) { messages.push_back(text); };
    }
    ~WizardStart() override { WizardController::onDebug = nullptr; }

    // IWizardHost
    bool IsBluetooth() const override { return phone; }
    GadgetElement* SingleSelectedElement() override { return selected; }
    void HideAllButMenuAndWorkingScreens() override { calls.push_back("hide"); }
    QString Translate(const QString& key) const override { return QStringLiteral("T:") + key; }
    TestPtr PrepareTest(GadgetElement& el, const QString& name,
                        const std::optional<WizardSelectedPreset>& preset) override
    {
        return TestPreparator::PrepareTest(
            el, name, preset, {store, [] { return kNow; }, phone, QStringLiteral("nurse")});
    }
    void SaveGameProgress() override { calls.push_back("save"); }
    void SetCurrentTest(const TestPtr& test) override { store.progress.currentTest = test; }
    void StartTest(GadgetElement&, int seconds) override
    {
        calls.push_back("start " + std::to_string(seconds));
    }
    void SetReady(GadgetElement*) override { calls.push_back("ready"); }
    void ShowSelectedDevice() override { calls.push_back("show device"); }

    const TimeZoneGuard zone{"UTC"};
    QTemporaryDir folder;
    MainDataStorage store;
    NullGadgetHost elementHost;
    GadgetElement element{elementHost, false};
    GadgetElement* selected = nullptr;
    bool phone = false;
    std::vector<QString> messages;
    std::vector<std::string> calls;
};

TEST_F(WizardStart, RecordFromThePresetOrTheSettings)
{
    WizardSelectedPreset preset;
    preset.code = QStringLiteral("0303010000050451");
    preset.threshold = 30;
    preset.channel1 = AnalizType::GBS;
    preset.channel4 = AnalizType::IPC;
    preset.ampTime = 45;
    const TestPtr test = PrepareTest(element, QStringLiteral("Patient with a long name"), preset);
    EXPECT_EQ(test->cartridgeID, QStringLiteral("Patient with a l"));
    EXPECT_EQ(test->deviceID, element.uid);
    EXPECT_EQ(test->id, element.uid);
    EXPECT_EQ(test->timeDateUnix, 1709629622);
    EXPECT_EQ(test->startDate, QStringLiteral("2024.3.5"));
    EXPECT_EQ(test->startTime, QStringLiteral("9:7:2"));
    EXPECT_EQ(test->treshhold, 30);
    EXPECT_EQ(test->ampTime, 45);
    EXPECT_EQ(test->type1, AnalizType::GBS);
    EXPECT_EQ(test->type4, AnalizType::IPC);
    EXPECT_EQ(test->preset, preset);
    ASSERT_TRUE(test->sample && test->sample->Points);
    EXPECT_TRUE(test->sample->Points->empty());
    EXPECT_EQ(test->sample->User, std::optional<std::string>("nurse"));
    EXPECT_EQ(test->sample->Barcode, std::optional<std::string>("Patient with a l"));
    EXPECT_EQ(test->sample->DateTimeStart->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(test->sample->DateTimeStart->ToUnixSeconds(), 1709629622);
    EXPECT_EQ(*store.progress.gadgetDict.Find(element.uid), test);

    // Without a preset the settings decide; the device's entry is replaced.
    phone = true;
    const TestPtr plain = PrepareTest(element, QStringLiteral("B"), std::nullopt);
    EXPECT_EQ(plain->treshhold, store.basicParamsData.treshhold);
    EXPECT_EQ(plain->ampTime, store.basicParamsData.ampTime);
    EXPECT_EQ(plain->type2, store.basicParamsData.type2);
    EXPECT_FALSE(plain->sample->User);
    EXPECT_EQ(*store.progress.gadgetDict.Find(element.uid), plain);
    EXPECT_EQ(store.progress.gadgetDict.Size(), 1u);
}

TEST_F(WizardStart, ChecksCartridgeAndBattery)
{
    struct Case {
        AssayStatus assay;
        int battery;
        bool allowed;
        const char* message;
    };
    const Case cases[] = {
        {AssayStatus::Injected, 21, true, nullptr},
        {AssayStatus::Ready, 100, true, nullptr},
        {AssayStatus::Ready, 20, false, "T:ERROR: Battery power too low"},
        {AssayStatus::Used, 100, false, "T:ERROR: Cartridge is not ready!"},
        {AssayStatus::Rejected, 5, false, "T:ERROR: Cartridge is not ready!"},
    };
    WizardController wizard(*this);
    for (const Case& c : cases) {
        messages.clear();
        element.deviceStatus.assayStatus = c.assay;
        element.deviceStatus.uPercentBatteryCharge = static_cast<std::uint8_t>(c.battery);
        EXPECT_EQ(wizard.CheckPermissions(&element), c.allowed);
        EXPECT_EQ(messages, c.message ? std::vector<QString>{QString::fromLatin1(c.message)}
                                      : std::vector<QString>{});
    }
    // Without an element: the single selected one, or the wizard closes.
    EXPECT_FALSE(wizard.CheckPermissions(nullptr));
    EXPECT_EQ(calls, std::vector<std::string>{"hide"});
    selected = &element;
    element.deviceStatus.assayStatus = AssayStatus::Injected;
    element.deviceStatus.uPercentBatteryCharge = 50;
    EXPECT_TRUE(wizard.CheckPermissions(nullptr));
}

TEST_F(WizardStart, DesktopMakesReadyPhoneStarts)
{
    WizardController wizard(*this);
    WizardSelectedPreset preset;
    preset.ampTime = 30;
    wizard.StartTest(&element, QStringLiteral("S1"), preset);
    ASSERT_TRUE(element.CurTest());
    EXPECT_EQ(element.CurTest()->status, TestStatus::ready);
    EXPECT_TRUE(element.CurTest()->knownTest);
    EXPECT_EQ(store.progress.currentTest, element.CurTest());
    EXPECT_TRUE(element.isReadyToStart);
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "hide", "ready"}));

    calls.clear();
    phone = true;
    element.isReadyToStart = false;
    wizard.StartTest(&element, QStringLiteral("S2"), preset);
    EXPECT_FALSE(element.isReadyToStart);
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "hide", "show device", "start 1800"}));
}

} // namespace
} // namespace Quenrix
