#pragma once

#include "records/store/StoreRecords.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The code table's download form (codes.json) and the checks a table must pass before the
// parser may use it.
namespace Quenrix::CodeTable {

// A UTF-8 JSON object with the string members "version" and "delivery" and the string-array
// members "shortCodes", "longCodes" and "temperatures"; other members are ignored. Nullopt
// with `error` (line or member named) for anything else, including a version that is not an
// integer. Never throws.
std::optional<JsonWizardCoder> Parse(const QByteArray& json, QString* error);

// The table as indented JSON (two spaces), members in record order: what the download logs.
QByteArray ToJson(const JsonWizardCoder& table);

// Empty when the table is fit for the parser; otherwise what is wrong with it: a version
// that is not an integer, lists of different length, a short code twice, a long code that is
// not 16 decimal digits or whose check digit is wrong.
QString Problem(const JsonWizardCoder& table);

// The version as an integer, nullopt when it is not one.
std::optional<long long> Version(const JsonWizardCoder& table);

} // namespace Quenrix::CodeTable
