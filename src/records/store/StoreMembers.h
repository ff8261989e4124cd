/*
 * Walks the fields of a record in a fixed order and hands each one, with its name, to a callable
 * that does the actual reading or writing. The overload is picked at compile time from the
 * record's type, and the constness of the record carries through to its fields, so one list serves
 * a writer given a const record and a reader that fills a mutable one. The walk keeps no state,
 * returns nothing and cannot stop early, so position and errors have to live in the callable.
 * Nested records are passed whole; the callable has to call Members again to go into them.
 */
#pragma once

#include "records/store/StoreRecords.h"

#include <concepts>
#include <type_traits>

// The members of the store records by name, in member order (the order of the stored .NET
// types), for every reader and writer of the store: the binary streams and the JSON form
// visit the same lists, so names and order cannot drift apart. f(name, member) is called for
// each member; the sample, the progress record and its lists are handled by their users.
namespace Quenrix::StoreMembers {

// Lets one template accept both Record and const Record: for a const UserData argument D deduces
// to const UserData, and stripping the const makes it match. Derived types do not match, so each
// overload takes exactly one record.
template <typename T, typename Record>
concept RecordOf = std::same_as<std::remove_const_t<T>, Record>;

// std::integral also holds for bool, which is excluded here so that a visitor can give it a
// separate overload without ambiguity. T is expected without const, as a const T& parameter
// deduces it.
template <typename T>
concept PlainInteger = std::integral<T> && !std::same_as<T, bool>;

// Holds for scoped and unscoped enumerations. No enumeration satisfies std::integral, so this
// never overlaps with PlainInteger.
template <typename T>
concept Enumeration = std::is_enum_v<T>;

// The visitor is taken by non-const reference, so what it accumulates stays with the caller, and a
// temporary lambda will not bind. It must accept the type of every member listed, or the call does
// not compile.
template <RecordOf<BasicParamsData> D, typename F>
void Members(D& d, F& f)
{
    // Visited first but not examined: the members that follow are the same whatever its value.
    f("version", d.version);
    f("param_selectedLang", d.param_selectedLang);
    f("type1", d.type1);
    f("type2", d.type2);
    f("type3", d.type3);
    f("type4", d.type4);
    // The spelling is part of the JSON form. Since missing members take defaults on import, a
    // changed name would make existing exports lose this value without an error.
    f("treshhold", d.treshhold);
    f("ampTime", d.ampTime);
    f("autoPosition", d.autoPosition);
    f("savePath", d.savePath);
    f("isBluetooth", d.isBluetooth);
    f("curSmoothAlg", d.curSmoothAlg);
    f("showIntro", d.showIntro);
    f("antiAliasing", d.antiAliasing);
    f("doctors_email", d.doctors_email);
    f("isTutorialEnabled", d.isTutorialEnabled);
    f("isNonDirect", d.isNonDirect);
    f("saveAllTests", d.saveAllTests);
    f("exportToLis", d.exportToLis);
    f("isThreeCovid", d.isThreeCovid);
    f("isDefaultKey", d.isDefaultKey);
    f("default_code", d.default_code);
    f("isCorporate", d.isCorporate);
    f("isManual", d.isManual);
    f("isDirectNew", d.isDirectNew);
    f("isPuncture", d.isPuncture);
    f("isSaliva", d.isSaliva);
    f("isAutoloadSuspended", d.isAutoloadSuspended);
    f("isThreeCovidNew", d.isThreeCovidNew);
    f("ng_multiplier", d.ng_multiplier);
    f("numClusters", d.numClusters);
}

template <RecordOf<UserData> D, typename F>
void Members(D& u, F& f)
{
    f("username", u.username);
    f("userpassword", u.userpassword);
    f("isAdmin", u.isAdmin);
    f("fullName", u.fullName);
    f("passport", u.passport);
    f("date_of_birth", u.date_of_birth);
    f("email", u.email);
    f("phone", u.phone);
    f("doctors_name", u.doctors_name);
    f("doctors_email", u.doctors_email);
    f("clinic_address", u.clinic_address);
    f("gender", u.gender);
    f("clinic_name", u.clinic_name);
}

template <RecordOf<GadgetData> D, typename F>
void Members(D& g, F& f)
{
    f("uid", g.uid);
    f("master_uid", g.master_uid);
    f("nAddress", g.nAddress);
    // Name and field are paired by hand; if this and the next field share a type, swapping them
    // would still compile.
    f("positionInCluster", g.positionInCluster);
    f("clusterPosition", g.clusterPosition);
}

template <RecordOf<WizardSelectedPreset> D, typename F>
void Members(D& p, F& f)
{
    f("code", p.code);
    f("channel1", p.channel1);
    f("channel2", p.channel2);
    f("channel3", p.channel3);
    f("channel4", p.channel4);
    // Spelled differently from "treshhold" in the other records; each name has to stay as it is.
    f("threshold", p.threshold);
    f("ampTime", p.ampTime);
    f("zabType", p.zabType);
    f("isDirect", p.isDirect);
    f("isProkol", p.isProkol);
}

template <RecordOf<SDeviceStatus> D, typename F>
void Members(D& s, F& f)
{
    f("status", s.status);
    f("assayStatus", s.assayStatus);
    f("uSecFromStart", s.uSecFromStart);
    f("uPercentComplete", s.uPercentComplete);
    f("uTemp", s.uTemp);
    f("uCntPoints", s.uCntPoints);
    f("Flags", s.Flags);
    f("uPercentBatteryCharge", s.uPercentBatteryCharge);
    f("uLastError", s.uLastError);
    f("uCntErrors", s.uCntErrors);
    f("uPretreatmentStep", s.uPretreatmentStep);
    f("uNpressPoint", s.uNpressPoint);
}

template <RecordOf<CompletedTests> D, typename F>
void Members(D& t, F& f)
{
    f("id", t.id);
    // Passed as one value, as is deviceStatus below, so its own members appear at this point in
    // the order only if the visitor descends into it.
    f("preset", t.preset);
    f("startDate", t.startDate);
    f("startTime", t.startTime);
    f("deviceID", t.deviceID);
    f("cartridgeID", t.cartridgeID);
    f("status", t.status);
    f("deviceStatus", t.deviceStatus);
    f("profileName", t.profileName);
    f("timeDateUnix", t.timeDateUnix);
    f("timeDateUnixAmplificationStarted", t.timeDateUnixAmplificationStarted);
    f("errorCode", t.errorCode);
    f("myEmail", t.myEmail);
    f("doctorsEmail", t.doctorsEmail);
    f("res1", t.res1);
    f("res2", t.res2);
    f("res3", t.res3);
    f("res4", t.res4);
    f("treshhold", t.treshhold);
    f("timeToTest", t.timeToTest);
    f("ampTime", t.ampTime);
    f("percent", t.percent);
    f("type1", t.type1);
    f("type2", t.type2);
    f("type3", t.type3);
    f("type4", t.type4);
    f("points1", t.points1);
    f("points2", t.points2);
    f("points3", t.points3);
    f("points4", t.points4);
    // Goes through f like its neighbours, so the visitor needs an overload for its type even
    // though no list here describes it.
    f("sample", t.sample);
    // This flag and the count after it are passed as stored, with no check against the points
    // visited above.
    f("hasPoints", t.hasPoints);
    f("cntPoints", t.cntPoints);
    f("knownTest", t.knownTest);
    f("pointsStamp", t.pointsStamp);
    f("isErrorSaved", t.isErrorSaved);
    f("showMarker", t.showMarker);
    f("isLisSaved", t.isLisSaved);
}

template <RecordOf<JsonWizardCoder> D, typename F>
void Members(D& c, F& f)
{
    f("version", c.version);
    f("delivery", c.delivery);
    f("shortCodes", c.shortCodes);
    f("longCodes", c.longCodes);
    f("temperatures", c.temperatures);
}

} // namespace Quenrix::StoreMembers
