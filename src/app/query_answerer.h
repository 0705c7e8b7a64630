/*
 * Turns the query dialog's integer answers into the conversion's overwrite answer types. Each ask
 * passes the message to TFormQuery and calls the conversion's callback with the converted answer
 * once the dialog replies.
 */
#pragma once

#include "app/form_query.h"
#include "engine/overwrite_answerer.h"

// The overwrite questions of a conversion, asked with the query dialog.
class QueryAnswerer : public OverwriteAnswerer {
public:
    explicit QueryAnswerer(TFormQuery& query) : m_query(query) {}
    void askOverwrite(const std::string& message,
                      std::function<void(QueryAnswer)> answered) override {
        m_query.ask(message, [answered = std::move(answered)](int answer) {
            // The integer is cast straight to QueryAnswer, so the dialog's results and the enum
            // must share values.
            answered(static_cast<QueryAnswer>(answer));
        });
    }

    void askExisting(const std::string& message,
                     std::function<void(ExistingAnswer)> answered) override {
        m_query.askExisting(message, [answered = std::move(answered)](int answer) {
            // Any answer other than the two named results counts as Skip.
            answered(answer == TFormQuery::OverwriteResult  ? ExistingAnswer::Overwrite
                     : answer == TFormQuery::KeepBothResult ? ExistingAnswer::KeepBoth
                                                            : ExistingAnswer::Skip);
        });
    }

private:
    TFormQuery& m_query;
};
