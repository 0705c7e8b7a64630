#pragma once

#include "app/batch_conversion.h"
#include "app/params_rec.h"
#include "engine/error_log.h"
#include "engine/run_state.h"
#include "fake_encoder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

// A batch run against the fake encoder in a temporary folder, with the windows replaced
// by a recorder.
class RecordingView : public BatchView {
public:
    void prepare() override { prepared = true; }
    int askOverwrite(const std::string& message) override {
        questions.push_back(message);
        return answer;
    }
    void setCaption(const std::string& caption) override { captions.push_back(caption); }
    void addLogLine(const std::string& line) override { log.push_back(line); }
    void setAbortCaption(const std::string& caption) override { abortCaption = caption; }

    bool prepared = false;
    int answer = QueryYes;
    std::vector<std::string> questions;
    std::vector<std::string> captions;
    std::vector<std::string> log;
    std::string abortCaption;
};

class BatchTest : public ::testing::Test {
protected:
    BatchSources sources() const {
        BatchSources result;
        result.lamePath = m_lamePath;
        result.presetsFolder = m_folder.file("presets");
        result.encodingParams = [] { return std::string("-V 2 --vbr-new"); };
        result.decodingParams = [] { return std::string("--decode -t"); };
        return result;
    }
    TParamsRec parse(const std::vector<std::string>& arguments) const {
        ParseParamsActions actions;
        actions.presetsFolder = m_folder.file("presets");
        return ParseParams(arguments, actions);
    }
    int run(const std::vector<std::string>& arguments) {
        BatchConversion conversion(parse(arguments), sources(), m_state, m_errors, m_view, nullptr);
        return conversion.run();
    }

    TempFolder m_folder;
    FakeEncoder m_encoder{m_folder.file("arguments.log")};
    std::string m_lamePath = FakeEncoder::path();
    RunState m_state;
    ErrorLog m_errors{m_folder.file("Errors.log"), [] { return std::string("T"); }};
    RecordingView m_view;
};
