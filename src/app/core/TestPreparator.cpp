/*
 * Fills a fresh record from three sources: the element's uid, the preset or else the stored
 * settings, and the clock. The finished record is entered under the device's uid and also
 * returned, so the caller can go on to set its status.
 */
#include "app/core/TestPreparator.h"

#include "app/cluster/GadgetElement.h"
#include "records/QuenrixUtils.h"
#include "records/store/MainDataStorage.h"

#include <cmath>

namespace Quenrix {

TestPtr TestPreparator::PrepareTest(const GadgetElement& el, const QString& newAssayId,
                                    const std::optional<WizardSelectedPreset>& preset,
                                    const Context& context)
{
    auto test = std::make_shared<CompletedTests>();
    test->cartridgeID = newAssayId.left(16);
    test->deviceID = el.uid;
    test->id = el.uid;
    // The clock is read once, so the Unix time, the local date and time and the sample's start all
    // describe the same instant.
    const double now = context.unixNow();
    test->timeDateUnix = static_cast<int>(std::trunc(now));
    if (preset) {
        TakePreset(*test, *preset);
    } else {
        const BasicParamsData& settings = context.store.basicParamsData;
        test->treshhold = settings.treshhold;
        test->type1 = settings.type1;
        test->type2 = settings.type2;
        test->type3 = settings.type3;
        test->type4 = settings.type4;
        test->ampTime = settings.ampTime;
    }
    const DateTime local = QuenrixUtils::UnixToLocal(static_cast<std::int64_t>(std::floor(now)));
    // The numbers are not padded: 5 March 2024, 09:05:07 becomes "2024.3.5" and "9:5:7".
    test->startDate =
        QStringLiteral("%1.%2.%3").arg(local.Year()).arg(local.Month()).arg(local.Day());
    test->startTime =
        QStringLiteral("%1:%2:%3").arg(local.Hour()).arg(local.Minute()).arg(local.Second());

    Sample sample;
    // On the phone setting the sample's user keeps its default value.
    if (!context.isBluetooth)
        sample.User = context.loggedInUser.toStdString();
    // Unlike the start date and time above, this is UTC and keeps the fraction of a second: 1.5 s
    // after the epoch adds one and a half times TicksPerSecond.
    sample.DateTimeStart = DateTime::FromTicks(
        DateTime::UnixEpochTicks
            + static_cast<std::int64_t>(std::floor(now * DateTime::TicksPerSecond)),
        DateTimeKind::Utc);
    sample.Id = el.uid.toStdString();
    sample.Barcode = test->cartridgeID.toStdString();
    sample.Points = PointRows{};
    test->sample = std::move(sample);
    test->cntPoints = 0;

    // Entered last, once the sample and point count are set, so the dictionary does not receive a
    // half-filled record.
    context.store.progress.gadgetDict.Set(el.uid, test);
    return test;
}

} // namespace Quenrix
