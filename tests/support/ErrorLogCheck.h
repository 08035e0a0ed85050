#pragma once
// Fails a playthrough on any error line of the log other than the game's progress lines that are
// written at error level on purpose (core/ProgressLog.h), so a real error cannot hide among them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ProgressLog.h"
#include "engine/util/Log.h"

namespace bwtest {

class ErrorLogCheck {
public:
    // Error lines written since this check was made that are not progress lines.
    std::vector<std::string> Unexpected() const {
        std::vector<std::string> out;
        for (const std::string& line : log_.Texts(engine::LogLevel::Error))
            if (!ProgressLog::IsProgressLine(line)) out.push_back(line);
        return out;
    }
    // Adds a test failure listing every unexpected error line; answers whether there were none.
    bool ExpectNoErrors() const {
        std::vector<std::string> lines = Unexpected();
        if (lines.empty()) return true;
        std::string all;
        for (const std::string& line : lines) all += "\n  " + line;
        ADD_FAILURE() << lines.size() << " error line(s) logged during the playthrough:" << all;
        return false;
    }

private:
    engine::LogCapture log_;
};

}  // namespace bwtest
