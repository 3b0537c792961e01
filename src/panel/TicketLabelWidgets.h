// SeirikenNumSet's labels on real QLabels: the main window's lblSeiriNum(1..24).
#pragma once

#include "core/Constants.h"
#include "panel/TicketCaptions.h"

#include <array>

class QLabel;

class TicketLabelWidgets final : public TicketLabels
{
public:
    // labels[k - 1] is lblSeiriNum(k).
    explicit TicketLabelWidgets(const std::array<QLabel*, panel::kFareCells>& labels)
        : m_labels(labels)
    {
    }

    void setFontName(int index, const QString& name) override;
    void setFontSize(int index, int points) override;
    void setTop(int index, int top) override;
    void setCaption(int index, const QString& text) override;

private:
    QLabel* label(int index) const; // throws AppError(9) outside 1..24
    std::array<QLabel*, panel::kFareCells> m_labels;
};
