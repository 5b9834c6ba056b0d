#pragma once

#include <clocale>
#include <locale.h>
#include <new>

// The calling thread writes and reads numbers the C way ("0.7", never "0,7") while the guard lives, and
// keeps every other category of its locale. For libraries that print numbers into file formats with the
// C library's printf, which follows LC_NUMERIC: the program and the setup tool take the locale from the
// environment, and a Russian desktop's decimal comma would land in the file. Only this thread's locale
// changes (uselocale), never the process's (setlocale), which other threads read meanwhile.
class CNumericLocale {
public:
    CNumericLocale() {
        locale_t base = duplocale(uselocale(locale_t(nullptr)));
        cNumbers = base ? newlocale(LC_NUMERIC_MASK, "C", base) : locale_t(nullptr);
        if (!cNumbers) {
            if (base) {
                freelocale(base);
            }
            cNumbers = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        }
        if (!cNumbers) {
            throw std::bad_alloc();
        }
        previous = uselocale(cNumbers);
    }
    ~CNumericLocale() {
        uselocale(previous);
        freelocale(cNumbers);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t cNumbers = nullptr;
    locale_t previous = nullptr;
};
