/*
 * Runs one PDF export at a time through a PdfExport that lives only while the export does. `start`
 * makes it and notes the moment, `ended` is polled to update the seconds shown and to stop a
 * converter past `limit`, and `stop` ends it at the writer's word. Once ended or stopped the
 * export is dropped, so `running()` turns false and `underWay()` returns nothing.
 */
#include "app/ExportJob.hpp"

#include <algorithm>
#include <filesystem>

void ExportJob::start(const Script& script, const std::string& targetBase, const Paper& paper, Clock::time_point now,
                      PrintOptions options)
{
    m_pdf = std::make_unique<PdfExport>(m_converter, script, targetBase, paper, options);
    m_begun = now;
    // -1 is never an elapsed count, so the first look, at second 0, counts as a change and the
    // foot line is drawn.
    m_seconds = -1;
}

bool ExportJob::ended(Clock::time_point now, std::string& problem)
{
    m_secondsChanged = false;
    if (!m_pdf)
        return false;
    if (m_pdf->poll() == Conversion::State::Running) {
        if (now - m_begun < limit) {
            // The count is truncated: 2.7 s after the start shows 2.
            const long seconds = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(now - m_begun).count());
            m_secondsChanged = seconds != m_seconds;
            m_seconds = seconds;
            return false;
        }
        m_pdf->stop("the converter took longer than " + std::to_string(limit.count()) + " seconds");
    }
    // An export that ended well leaves `problem` empty; either way it is dropped and true is
    // returned.
    problem = m_pdf->poll() == Conversion::State::Failed ? "Could not export " + m_pdf->target() + ": " + m_pdf->problem()
                                                         : std::string();
    m_pdf.reset();
    return true;
}

std::string ExportJob::stop(const std::string& why)
{
    if (!m_pdf)
        return {};
    const std::string said = "The export of " + m_pdf->target() + " was " + why;
    m_pdf->stop(why);
    m_pdf.reset();
    return said;
}

std::string ExportJob::underWay() const
{
    if (!m_pdf)
        return {};
    // std::max keeps the -1 of a fresh start from showing before the first look.
    return "Exporting " + std::filesystem::path(m_pdf->target()).filename().string() + "\xE2\x80\xA6 " +
           std::to_string(std::max(0L, m_seconds)) + " s (Escape stops it)";
}
