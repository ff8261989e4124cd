// The phone setting with a laboratory system on [astm]: a run that ends over the simulated BLE
// link is archived and reaches the receiver on loopback once, with its outbox entry's id in the
// header.
#include "app/core/WizardController.h"
#include "app/phone/TransacterBluetooth.h"
#include "records/codes/WizardCodeParser.h"
#include "records/exports/ExportModel.h"
#include "support/ScriptPeer.h"
#include "support/WaitUntil.h"

#include "PhoneRig.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <set>

namespace Quenrix {
namespace {

using namespace std::chrono_literals;
using Testing::PhoneRig;

// Simulated time per unit of virtual time: a 40-minute run passes in 2400 / 400 = 6 s.
constexpr double kSpeed = 400;

TEST(PhoneDelivery, AnArchivedRunReachesTheLaboratorysSystemOnce)
{
    QLoggingCategory::setFilterRules(QStringLiteral("quenrix.*=false"));
    // The transports' sockets want an application object.
    int argc = 1;
    // QCoreApplication keeps references to argc and argv, so these locals are declared first and
    // outlive it. The name is an array because argv wants writable characters.
    char name[] = "test_app_phone_delivery";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // The receiver has to be up before the settings are filled, since its port is known only then,
    // and the rig takes the finished settings in its constructor.
    Testing::ScriptPeer peer(QX_PYTHON, {QX_ASTM_RECEIVER_SCRIPT, "--sessions", "1"});
    ASSERT_NE(peer.Port(), 0);
    SiteSettings site;
    site.Set(QStringLiteral("astm/host"), QStringLiteral("127.0.0.1"));
    site.Set(QStringLiteral("astm/port"), QString::number(peer.Port()));
    PhoneRig rig(Sim::SimConfig{1, 1, 1.0, 7, 0, {}}, kSpeed, {}, site);
    PhoneSession& session = *rig.session;
    ASSERT_TRUE(session.Deliveries().Configured());

    rig.Start();
    ASSERT_TRUE(session.Deliveries().Problem().isEmpty())
        << session.Deliveries().Problem().toStdString();
    ASSERT_TRUE(rig.RunUntil(
        [&] {
            // There is no element until a device has been connected and listed, so the pointer is
            // checked on each pass.
            const GadgetElement* el = rig.Element();
            return el && el->deviceStatus.status == DeviceStatus::Available
                   && el->deviceStatus.assayStatus == AssayStatus::Injected;
        },
        30))
        << "no device with a cartridge";
    GadgetElement& el = *rig.Element();
    WizardCodeParser parser;
    parser.Init(rig.store->basicCodes, rig.store->basicParamsData.isManual);
    WizardSelectedPreset preset;
    ASSERT_TRUE(parser.ParseCode(QStringLiteral("0011"), preset));
    WizardController wizard(session.Core());
    ASSERT_TRUE(wizard.CheckPermissions(&el));
    wizard.StartTest(&el, QStringLiteral("Sample"), preset);
    // Taken before time moves on, so the wait below ends on this run's copy.
    const std::size_t before = rig.store->progress.completedTests.size();
    ASSERT_TRUE(
        rig.RunUntil([&] { return rig.store->progress.completedTests.size() > before; }, 600))
        << "the run was not archived";
    const TestPtr archived = rig.store->progress.completedTests.back();

    // The delivery crosses a real socket to another process, so this wait polls on the wall clock,
    // every 5 ms for up to 30 s, and not on the rig's clock.
    ASSERT_TRUE(
        Testing::PollUntil([&] { return session.Deliveries().Counts().delivered == 1; }, 5ms, 30s));
    rig.Advance(2); // later polls archive nothing more, and nothing goes twice
    const std::vector<OutboxEntry> entries = session.Deliveries().Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].test, TestKey(*archived));
    EXPECT_EQ(entries[0].state, OutboxState::Delivered);
    session.Stop();
    session.Deliveries().Stop();
    // A multiset keeps repeats: the same entry sent twice would give two equal ids and fail the
    // comparison, where a set would hide it.
    std::multiset<QByteArray> ids;
    // Split at the bars, a header line has "RECORD H" at index 0 and the id at index 2. A shorter
    // line gives an empty id, which also fails the comparison.
    for (const QByteArray& line : peer.RemainingLines())
        if (line.startsWith("RECORD H|"))
            ids.insert(line.split('|').value(2));
    EXPECT_EQ(ids, std::multiset<QByteArray>{entries[0].id.toUtf8()});
}

} // namespace
} // namespace Quenrix
