// The real Prompter: a Qt message box, modal to the given parent.
#pragma once

#include "core/Prompter.h"

#include <QPointer>
#include <QWidget>

class QtPrompter final : public Prompter
{
public:
    explicit QtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    PromptAnswer ask(const Prompt& prompt) override;

private:
    QPointer<QWidget> m_parent;
};
