#pragma once

#include "records/store/StoreRecords.h"

#include <QString>
#include <QStringView>

#include <map>
#include <utility>
#include <vector>

namespace Quenrix {

// Turns a test code typed or scanned by the operator (a 4-digit short code from the code table
// or a 16-digit long code) into the preset the test wizard starts with.
//
// Long code layout, positions from 0: 0-2 threshold, 3 zabType, 4-5 channel4, 6-7 channel3,
// 8-9 channel2, 10-11 channel1 (two-digit target codes), 12 handling (1 direct, 2 piercing,
// 3 both), 13-14 amplification minutes, 15 check digit.
class WizardCodeParser {
public:
    // Short code to long code, in table order; a short code listed twice resolves to its first
    // entry.
    std::vector<std::pair<QString, QString>> shortCodeAlias;
    // The two-digit target codes of the long code.
    std::map<QString, AnalizType> codeToAnaliz;

    // Takes the table's codes (pairs up to the shorter list) and the isManual setting.
    void Init(const JsonWizardCoder& table, bool manualMode);

    // False when the code is not a known short code, is shorter than 16 characters, fails the
    // check digit or names an unknown target; `preset` then holds at most the long code. Text
    // after the first 16 characters is ignored.
    bool ParseCode(const QString& code, WizardSelectedPreset& preset) const;

    bool CheckValidity(QStringView code) const { return CheckDigitValid(code, manualMode_); }

    // All characters ASCII digits and, unless in manual mode, the last one the check digit of
    // the others: their sum, reduced to its last digit when it has two.
    static bool CheckDigitValid(QStringView code, bool manualMode);

    // The short code of the first table entry whose long code is the first 16 characters of
    // `longCode`; "" when there is none.
    QString GetShortCode(const QString& longCode) const;

private:
    bool manualMode_ = false;
};

} // namespace Quenrix
