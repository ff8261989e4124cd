#pragma once

#include <string_view>
#include <vector>

// The subcommands of quenrix-cli; each takes the arguments after its name and returns the
// process exit code (0 success, 1 the operation failed, 2 bad usage).
namespace Quenrix::Cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

int RunDevices(const std::vector<std::string_view>& args);
int RunAnalyze(const std::vector<std::string_view>& args);
int RunStore(const std::vector<std::string_view>& args);
int RunCode(const std::vector<std::string_view>& args);
int RunCodes(const std::vector<std::string_view>& args);
int RunExport(const std::vector<std::string_view>& args);
int RunReport(const std::vector<std::string_view>& args);
int RunRun(const std::vector<std::string_view>& args);
int RunConsoleCommand(const std::vector<std::string_view>& args);
int RunTrace(const std::vector<std::string_view>& args);
int RunAudit(const std::vector<std::string_view>& args);
int RunOutbox(const std::vector<std::string_view>& args);

} // namespace Quenrix::Cli
