#pragma once

#include "app/form_query.h"
#include "engine/job_seams.h"

// The overwrite question of a conversion, asked with the query dialog.
class QueryAnswerer : public OverwriteAnswerer {
public:
    explicit QueryAnswerer(TFormQuery& query) : m_query(query) {}
    void askOverwrite(const std::string& message,
                      std::function<void(QueryAnswer)> answered) override {
        m_query.ask(message, [answered = std::move(answered)](int answer) {
            answered(static_cast<QueryAnswer>(answer));
        });
    }

private:
    TFormQuery& m_query;
};
