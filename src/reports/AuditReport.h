#pragma once

#include "app/screens/audit/AuditDesktop.h"

#include <QString>

#include <functional>

// The audit view's rows as an A4 PDF (landscape): a title, the filter's rows, the chain's
// state on top, a header row repeated on every page. Called by the audit view's export.
namespace Quenrix {

bool WriteAuditPdf(const AuditDesktop::View& view,
                   const std::function<QString(const QString& key)>& translate, const QString& path,
                   QString* error);

} // namespace Quenrix
