#pragma once

#include "app/batch_conversion.h"
#include "app/params_rec.h"
#include "engine/error_log.h"
#include "fake_encoder.h"
#include "i18n/lang_ini.h"
#include "temp_folder.h"

#include <QEventLoop>
#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>

// A batch run against the fake encoder in a temporary folder, with the windows replaced
// by a recorder.
class RecordingView {
public:
    void watch(BatchConversion& conversion) {
        QObject::connect(&conversion, &BatchConversion::runStarted, [this] { prepared = true; });
        QObject::connect(&conversion, &BatchConversion::fileStarted,
                         [this](const std::string& caption, bool) { captions.push_back(caption); });
        QObject::connect(&conversion, &BatchConversion::consoleChanged,
                         [this](const std::vector<std::string>& lines) { console = lines; });
        QObject::connect(&conversion, &BatchConversion::logLine,
                         [this](const std::string& line) { log.push_back(line); });
        QObject::connect(&conversion, &BatchConversion::overwriteQuestion,
                         [this, &conversion](const std::string& message) {
                             questions.push_back(message);
                             conversion.answer(answer);
                         });
        QObject::connect(&conversion, &BatchConversion::finished,
                         [this](int runStatus, const std::string& closeCaption) {
                             if (!closeCaption.empty())
                                 abortCaption = closeCaption;
                             status = runStatus;
                             ended.quit();
                         });
    }

    bool prepared = false;
    QueryAnswer answer = QueryAnswer::Yes;
    std::optional<int> status;
    QEventLoop ended;
    std::vector<std::string> questions;
    std::vector<std::string> captions;
    std::vector<std::string> log;
    std::string abortCaption;
    std::vector<std::string> console; // the encoder's console, as last shown
};

class BatchTest : public ::testing::Test {
protected:
    BatchSources sources() const {
        BatchSources result;
        result.lamePath = m_lamePath;
        // The fake encoder reads no audio: the decoder it is fed by need not write any.
        result.decoderPath = "/bin/true";
        result.presetsFolder = m_folder.file("presets");
        result.encodingParams = [] { return std::string("-V 2 --vbr-new"); };
        result.decodingParams = [] { return std::string("--decode -t"); };
        // The sources are a few bytes of their kind's header: what they are is not checked.
        result.facts.notOfItsKind = [](const std::string&) { return std::string(); };
        return result;
    }
    TParamsRec parse(const std::vector<std::string>& arguments) const {
        ParseParamsActions actions;
        actions.presetsFolder = m_folder.file("presets");
        return ParseParams(arguments, actions);
    }
    int run(const std::vector<std::string>& arguments) {
        BatchConversion conversion(parse(arguments), sources(), m_errors, m_lang);
        return runToTheEnd(conversion);
    }
    // Starts the run and waits on the event loop until it has ended.
    int runToTheEnd(BatchConversion& conversion) {
        m_view.watch(conversion);
        m_view.status.reset();
        conversion.start();
        if (!m_view.status)
            m_view.ended.exec();
        return *m_view.status;
    }
    // The encoder's arguments with the partial output it was given (a file of the output's
    // name in a private folder, reached through this process's descriptor of the folder)
    // named as the output it becomes.
    static std::vector<std::string> withRealOutput(std::vector<std::string> arguments,
                                                   const std::string& output) {
        const std::string reached = "/proc/" + std::to_string(::getpid()) + "/fd/";
        const std::string name = output.substr(output.rfind('/'));
        EXPECT_EQ(arguments.back().rfind(reached, 0), 0u) << arguments.back();
        EXPECT_EQ(arguments.back().substr(arguments.back().rfind('/')), name) << arguments.back();
        arguments.back() = output;
        return arguments;
    }

    TempFolder m_folder;
    FakeEncoder m_encoder{m_folder.file("arguments.log")};
    std::string m_lamePath = FakeEncoder::path();
    LangIni m_lang;
    ErrorLog m_errors{m_folder.file("Errors.log"), [] { return std::string("T"); }};
    RecordingView m_view;
};
