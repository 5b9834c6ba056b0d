#pragma once

#include <QString>

// What a folder the user names holds, as far as the launcher is concerned.
enum class CourseFolder {
    Unnamed,     // no path given
    Missing,     // not there yet: a demo course can be made in it
    Empty,       // an empty directory: a demo course can be made in it
    Course,      // base.mdb of this program: it can be opened
    OldCourse,   // base.mdb of the older program, an Access database: it can be moved in
    Unreadable,  // base.mdb that is neither, or cannot be read
    NoCourse,    // a directory with other things in it and no base.mdb
    NotDirectory // a file, not a directory
};

CourseFolder examineFolder(const QString& path);
// The path as the user typed it made absolute: "~" is the home directory, and a relative path is
// taken from there.
QString absoluteFolder(const QString& typed);
