#pragma once

#include <QByteArray>
#include <QString>

// A tmpfs of a few pages mounted over a folder while the object lives, for a really full
// disk; only the administrator may mount, so mounted() tells whether the test can run.
class SmallFileSystem {
  public:
    SmallFileSystem(const QString& folder, int kilobytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    // Fills every free byte with the file "filler".
    void fill() const;

  private:
    QByteArray folder_;
    bool mounted_ = false;
};
