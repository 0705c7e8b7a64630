#pragma once

#include "app/form_query.h"
#include "engine/job_seams.h"

// The overwrite question of an interactive conversion, asked with the query dialog.
class QueryAnswerer : public OverwriteAnswerer {
public:
    explicit QueryAnswerer(TFormQuery& query) : m_query(query) {}
    QueryAnswer askOverwrite(const std::string& message) override {
        return static_cast<QueryAnswer>(m_query.ask(message));
    }

private:
    TFormQuery& m_query;
};
