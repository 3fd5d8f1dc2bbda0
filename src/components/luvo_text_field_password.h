#pragma once

#include "components/luvo_text_field_default.h"

class QAction;

// The labelled password field: the text is hidden (each character drawn as "•") until the eye at
// its end is pressed; the eye is crossed out while the text is hidden. Every new field starts hidden.
class LuvoTextFieldPassword : public LuvoTextFieldDefault
{
    Q_OBJECT

public:
    explicit LuvoTextFieldPassword(const QString &label, const QString &hint = {}, QWidget *parent = nullptr);

    bool isTextHidden() const;
    // The eye at the end of the field.
    QAction *visibilityToggle() const { return m_toggle; }

protected:
    void applyTheme() override;

private:
    void toggleVisibility();
    void updateToggle();

    QAction *m_toggle = nullptr;
};
