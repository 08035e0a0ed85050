#pragma once
// Normal progress lines that the game writes at error level on purpose: start-up completion, the
// advertising bridge, analytics and the lucky wheel's draw. They live in this one list so a check
// of the log can tell them from real errors.
#include <array>
#include <string_view>

namespace ProgressLog {

inline constexpr std::string_view kPureBuild = "该版本为纯净安卓";
inline constexpr std::string_view kStartUpComplete = "所有服务/管理器的异步加载完成";
// The bridge's lines are the tag, a space and one of the labels below.
inline constexpr std::string_view kPlatformTag = "[OrvaneSdk]";
// Followed by the event name (and " 参数: " and a value).
inline constexpr std::string_view kAnalyticsPrefix = "GA埋点: ";
// Followed by the slot number drawn.
inline constexpr std::string_view kWheelDrawPrefix = "开始转盘并抽取了结果: ";

inline constexpr std::array<std::string_view, 11> kPlatformLabels = {
    "展示插屏",     "展示激励视频", "展示原生插屏",     "展示原生横幅",     "关闭原生横幅",    "展示横幅",
    "移除横幅",     "展示原生大图", "接收插屏回调",     "接收激励成功回调", "接收激励失败回调"};

// True when the line is one of the progress lines above (and so not a real error).
inline bool IsProgressLine(std::string_view line) {
    if (line == kPureBuild || line == kStartUpComplete) return true;
    if (line.substr(0, kAnalyticsPrefix.size()) == kAnalyticsPrefix && line.size() > kAnalyticsPrefix.size())
        return true;
    if (line.substr(0, kWheelDrawPrefix.size()) == kWheelDrawPrefix && line.size() > kWheelDrawPrefix.size())
        return true;
    if (line.substr(0, kPlatformTag.size()) == kPlatformTag && line.size() > kPlatformTag.size() + 1 &&
        line[kPlatformTag.size()] == ' ') {
        std::string_view label = line.substr(kPlatformTag.size() + 1);
        for (std::string_view known : kPlatformLabels)
            if (label == known) return true;
    }
    return false;
}

}  // namespace ProgressLog
