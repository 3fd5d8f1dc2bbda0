#pragma once

#include <QTemporaryDir>

// Points the preferences store and the documents folder at a fresh temporary folder for the
// lifetime of the object, so tests never touch the user's files and never see each other's.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString path() const { return m_folder.path(); }
    QString documentsPath() const;

    // Forgets every preference written so far.
    void clearSettings();

private:
    QTemporaryDir m_folder;
};
