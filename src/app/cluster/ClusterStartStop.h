#pragma once

#include <QString>

// The start-all, stop-all and confirm-stop buttons of the cluster view.
namespace Quenrix {

class ClusterDesktop;

class IClusterStartStop {
public:
    virtual ~IClusterStartStop() = default;
    virtual void ClickedStartAll() = 0;
    virtual void ClickedStopAll() = 0;
    virtual void ClickedConfirmStop() = 0;
    virtual void CloseConfirmButton() = 0;
};

class ClusterStartStop final : public IClusterStartStop {
public:
    // How long the confirm-stop button stays open without a click.
    static constexpr double kConfirmSeconds = 3.0;
    inline static const QString kCloseTask = QStringLiteral("ClusterStartStop.CloseConfirmButton");

    ClusterStartStop() = default;
    ~ClusterStartStop() override;
    ClusterStartStop(const ClusterStartStop&) = delete;
    ClusterStartStop& operator=(const ClusterStartStop&) = delete;

    void Init(ClusterDesktop& cd);
    void ClickedStartAll() override;
    void ClickedStopAll() override;
    void ClickedConfirmStop() override;
    void CloseConfirmButton() override;

private:
    ClusterDesktop* cd = nullptr;
};

} // namespace Quenrix
