<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>dictionary</name>
    <message>
        <source>the reading stopped at line %1, after %2 MB of lines too long to be words</source>
        <translation>чтение остановлено на строке %1 после %2 МБ строк, слишком длинных для слов</translation>
    </message>
    <message>
        <source>the list ends at line %1, which starts with a Ctrl-Z; what follows it is not read (a removal keeps it)</source>
        <translation>список кончается на строке %1, которая начинается с Ctrl-Z; что идёт после неё, не прочитано (удаление это сохраняет)</translation>
    </message>
    <message>
        <source>no line of it can be a word list entry: </source>
        <translation>ни одна его строка не может быть записью словаря: </translation>
    </message>
    <message>
        <source>the word list %1: </source>
        <translation>словарь %1: </translation>
    </message>
    <message>
        <source>the word list %1 looks like UTF-8 but is read as Windows-1251: none of its Russian words can match (iconv -f utf-8 -t cp1251 converts it)</source>
        <translation>словарь %1 похож на UTF-8, но читается как Windows-1251: ни одно его русское слово не может совпасть (iconv -f utf-8 -t cp1251 переведёт его)</translation>
    </message>
    <message>
        <source>the word list %1 has no entries; no word can match</source>
        <translation>в словаре %1 нет записей; ни одно слово не может совпасть</translation>
    </message>
    <message>
        <source>it is not valid UTF-8 (line %1)</source>
        <translation>он не в кодировке UTF-8 (строка %1)</translation>
    </message>
    <message>
        <source>cannot delete %1: </source>
        <translation>не удаётся удалить %1: </translation>
    </message>
    <message>
        <source>cannot move %1 aside: </source>
        <translation>не удаётся отложить %1: </translation>
    </message>
    <message>
        <source>cannot move %1 aside to </source>
        <translation>не удаётся отложить %1 в </translation>
    </message>
    <message>
        <source>cannot remove words from %1: it was read as UTF-8, and a removal would write it anew in Windows-1251; convert it first (iconv -f utf-8 -t cp1251) or edit it</source>
        <translation>не удаётся удалить слова из %1: он прочитан как UTF-8, а удаление записало бы его заново в Windows-1251; сначала переведите его (iconv -f utf-8 -t cp1251) или правьте сами</translation>
    </message>
    <message>
        <source>cannot lock %1: </source>
        <translation>не удаётся заблокировать %1: </translation>
    </message>
    <message>
        <source>it is a symbolic link, not a regular file</source>
        <translation>это символическая ссылка, а не обычный файл</translation>
    </message>
    <message>
        <source>cannot create a lock file in %1: </source>
        <translation>не удаётся создать файл блокировки в %1: </translation>
    </message>
    <message>
        <source>another program has held it for over a minute while changing the file; try again once it has ended</source>
        <translation>другая программа держит его больше минуты, меняя файл; повторите, когда она закончит</translation>
    </message>
    <message>
        <source>cannot write %1: </source>
        <translation>не удаётся записать %1: </translation>
    </message>
    <message>
        <source>cannot create a temporary file in %1: </source>
        <translation>не удаётся создать временный файл в %1: </translation>
    </message>
    <message>
        <source>cannot replace %1: </source>
        <translation>не удаётся заменить %1: </translation>
    </message>
    <message>
        <source>cannot change %1: this user may not write it (</source>
        <translation>не удаётся изменить %1: этому пользователю нельзя его писать (</translation>
    </message>
    <message>
        <source>; murmeli-cli wordlist --reset moves it aside</source>
        <translation>; murmeli-cli wordlist --reset отложит его в сторону</translation>
    </message>
    <message>
        <source>it has more than 1,000,001 lines, more than any list of removed words</source>
        <translation>в нём больше 1 000 001 строки, больше, чем в любом списке удалённых слов</translation>
    </message>
    <message>
        <source>it is over 64 MB, more than any list of removed words</source>
        <translation>он больше 64 МБ, больше любого списка удалённых слов</translation>
    </message>
    <message>
        <source>the removed words %1 have lines that leave nothing out of the word list: </source>
        <translation>в списке удалённых слов %1 есть строки, которые ничего не убирают из словаря: </translation>
    </message>
    <message>
        <source>line %1 is longer than %2 bytes and not read</source>
        <translation>строка %1 длиннее %2 байт и не прочитана</translation>
    </message>
    <message>
        <source>lines %1%2 are longer than %3 bytes and not read</source>
        <translation>строки %1%2 длиннее %3 байт и не прочитаны</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> и ещё %1</translation>
    </message>
</context>
<context>
    <name>engine</name>
    <message>
        <source>%1: not a file</source>
        <translation>%1: это не файл</translation>
    </message>
    <message>
        <source>%1: larger than 64 KB</source>
        <translation>%1: больше 64 КБ</translation>
    </message>
    <message>
        <source>the environment variable %1</source>
        <translation>переменную окружения %1</translation>
    </message>
    <message>
        <source> or </source>
        <translation> или </translation>
    </message>
    <message>
        <source>the file %1</source>
        <translation>файл %1</translation>
    </message>
    <message>
        <source>engine %1 needs your key: set %2</source>
        <translation>системе %1 нужен ваш ключ: задайте %2</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>строка %1: %2</translation>
    </message>
    <message>
        <source>an empty step</source>
        <translation>пустой шаг</translation>
    </message>
    <message>
        <source>a JSON pointer begins with &apos;/&apos;: %1</source>
        <translation>указатель JSON начинается с «/»: %1</translation>
    </message>
    <message>
        <source>an XML step&apos;s attribute is NAME=VALUE: %1</source>
        <translation>атрибут шага XML записывается как ИМЯ=ЗНАЧЕНИЕ: %1</translation>
    </message>
    <message>
        <source>a step is &quot;json POINTER&quot;, &quot;base64&quot; or &quot;xml NAME [ATTRIBUTE=VALUE]&quot;: %1</source>
        <translation>шаг — это &quot;json POINTER&quot;, &quot;base64&quot; или &quot;xml NAME [ATTRIBUTE=VALUE]&quot;: %1</translation>
    </message>
    <message>
        <source>the file is larger than 64 KB</source>
        <translation>файл больше 64 КБ</translation>
    </message>
    <message>
        <source>not UTF-8 text</source>
        <translation>не текст в UTF-8</translation>
    </message>
    <message>
        <source>not &quot;key = value&quot;</source>
        <translation>не &quot;ключ = значение&quot;</translation>
    </message>
    <message>
        <source>a name is ASCII letters, digits, &apos;-&apos;, &apos;_&apos; and &apos;.&apos;: %1</source>
        <translation>имя состоит из латинских букв, цифр, «-», «_» и «.»: %1</translation>
    </message>
    <message>
        <source>the method is GET or POST: %1</source>
        <translation>метод — GET или POST: %1</translation>
    </message>
    <message>
        <source>a header is &quot;Name: value&quot;</source>
        <translation>заголовок записывается как &quot;Name: value&quot;</translation>
    </message>
    <message>
        <source>word is upper or lower: %1</source>
        <translation>word — это upper или lower: %1</translation>
    </message>
    <message>
        <source>an HTTP status is 200 to 599: %1</source>
        <translation>код HTTP — от 200 до 599: %1</translation>
    </message>
    <message>
        <source>a refusal is &quot;host TEXT&quot;, &quot;path TEXT&quot; or &quot;page TEXT&quot;</source>
        <translation>отказ записывается как &quot;host TEXT&quot;, &quot;path TEXT&quot; или &quot;page TEXT&quot;</translation>
    </message>
    <message>
        <source>the pace is 200 to 60000 milliseconds: %1</source>
        <translation>темп — от 200 до 60000 миллисекунд: %1</translation>
    </message>
    <message>
        <source>an environment variable&apos;s name is letters, digits and &apos;_&apos;</source>
        <translation>имя переменной окружения состоит из букв, цифр и «_»</translation>
    </message>
    <message>
        <source>unknown key &quot;%1&quot;</source>
        <translation>неизвестный ключ &quot;%1&quot;</translation>
    </message>
    <message>
        <source>no name</source>
        <translation>нет имени</translation>
    </message>
    <message>
        <source>no request address</source>
        <translation>нет адреса запроса</translation>
    </message>
    <message>
        <source>no count: say where the answer holds it</source>
        <translation>нет count: укажите, где ответ содержит число</translation>
    </message>
    <message>
        <source>the request address is neither https nor http to this computer (127.0.0.1)</source>
        <translation>адрес запроса — ни https, ни http к этому компьютеру (127.0.0.1)</translation>
    </message>
    <message>
        <source>the site is neither https nor http to this computer (127.0.0.1)</source>
        <translation>сайт — ни https, ни http к этому компьютеру (127.0.0.1)</translation>
    </message>
    <message>
        <source>a markers engine is asked through the browser: no method, header, body or key</source>
        <translation>система с метками опрашивается через браузер: без method, header, body и ключа</translation>
    </message>
    <message>
        <source>{secret} is used, but neither secret-env nor secret-file says where the key is</source>
        <translation>используется {secret}, но ни secret-env, ни secret-file не говорят, где ключ</translation>
    </message>
    <message>
        <source>a body is sent with POST only</source>
        <translation>тело (body) отправляется только с POST</translation>
    </message>
    <message>
        <source>%1: cannot be read</source>
        <translation>%1: не читается</translation>
    </message>
</context>
<context>
    <name>evaluate</name>
    <message>
        <source>%1, line %2: %3; it reads as the header of a CSV file: give %4 with the column of the items (%5)</source>
        <translation>%1, строка %2: %3; это похоже на заголовок файла CSV: укажите %4 со столбцом элементов (%5)</translation>
    </message>
    <message>
        <source>%1, line %2: %3</source>
        <translation>%1, строка %2: %3</translation>
    </message>
    <message>
        <source>%1: no items</source>
        <translation>%1: нет элементов</translation>
    </message>
    <message>
        <source>give both --words FILE and --nonwords FILE</source>
        <translation>укажите и --words ФАЙЛ, и --nonwords ФАЙЛ</translation>
    </message>
    <message>
        <source>--words and --nonwords cannot both be standard input</source>
        <translation>--words и --nonwords не могут оба быть стандартным вводом</translation>
    </message>
    <message numerus="yes">
        <source>%n of the items are both words and non-words</source>
        <translation>
            <numerusform>%n элемент — и слово, и не-слово</numerusform>
            <numerusform>%n элемента — и слова, и не-слова</numerusform>
            <numerusform>%n элементов — и слова, и не-слова</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of the non-words are entries of the word list (%1)</source>
        <translation>
            <numerusform>%n не-слово — запись словаря (%1)</numerusform>
            <numerusform>%n не-слова — записи словаря (%1)</numerusform>
            <numerusform>%n не-слов — записи словаря (%1)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>experiment</name>
    <message>
        <source>%1 is a prose setting; leave out --verse</source>
        <translation>%1 — настройка прозы; уберите --verse</translation>
    </message>
    <message>
        <source>%1 is a verse setting; add --verse</source>
        <translation>%1 — настройка стихов; добавьте --verse</translation>
    </message>
</context>
<context>
    <name>file</name>
    <message>
        <source>cannot read %1: </source>
        <translation>не удаётся прочитать %1: </translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>стандартный ввод</translation>
    </message>
    <message>
        <source>reading standard input from the terminal; end the text with Ctrl-D (or give a file)</source>
        <translation>читается стандартный ввод с терминала; закончите текст нажатием Ctrl-D (или укажите файл)</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>не удаётся прочитать %1: %2</translation>
    </message>
    <message>
        <source>cannot write the output: %1</source>
        <translation>не удаётся записать вывод: %1</translation>
    </message>
    <message>
        <source>%1: larger than %2 MiB, the most %3 may be</source>
        <translation>%1: больше %2 МиБ, предела для %3</translation>
    </message>
    <message>
        <source>the folder %1 does not let this user create files in it (%2)</source>
        <translation>в папке %1 этому пользователю нельзя создавать файлы (%2)</translation>
    </message>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>папки %1 нет</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder</source>
        <translation>%1 — файл, а не папка</translation>
    </message>
    <message>
        <source>a part of %1 is a file, not a folder</source>
        <translation>часть пути %1 — файл, а не папка</translation>
    </message>
    <message>
        <source>the folder %1 is on a read-only file system</source>
        <translation>папка %1 на файловой системе только для чтения</translation>
    </message>
    <message>
        <source>no room is left for a file in the folder %1 (%2)</source>
        <translation>в папке %1 не осталось места для файла (%2)</translation>
    </message>
    <message>
        <source>cannot create a file in the folder %1: %2</source>
        <translation>не удаётся создать файл в папке %1: %2</translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>стандартный вывод</translation>
    </message>
    <message>
        <source>cannot write %1: it is a folder</source>
        <translation>не удаётся записать %1: это папка</translation>
    </message>
    <message>
        <source>cannot write %1: it is a socket, not a file or a device</source>
        <translation>не удаётся записать %1: это сокет, а не файл и не устройство</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>не удаётся записать %1: %2</translation>
    </message>
    <message>
        <source>refusing to write %1: </source>
        <translation>файл %1 не записан: </translation>
    </message>
    <message>
        <source>a regular file</source>
        <translation>обычный файл</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>папка</translation>
    </message>
    <message>
        <source>a named pipe (FIFO)</source>
        <translation>именованный канал (FIFO)</translation>
    </message>
    <message>
        <source>a character device</source>
        <translation>символьное устройство</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>блочное устройство</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>сокет</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>символическая ссылка</translation>
    </message>
    <message>
        <source>no regular file</source>
        <translation>не обычный файл</translation>
    </message>
    <message>
        <source>it is a symbolic link that leads round in a loop</source>
        <translation>это символическая ссылка, ведущая по кругу</translation>
    </message>
    <message>
        <source>it is </source>
        <translation>это </translation>
    </message>
    <message>
        <source>, not a regular file</source>
        <translation>, а не обычный файл</translation>
    </message>
    <message>
        <source>cannot write %1: </source>
        <translation>не удаётся записать %1: </translation>
    </message>
    <message>
        <source>it is a symbolic link to %2, which does not exist</source>
        <translation>это символическая ссылка на несуществующий %2</translation>
    </message>
    <message>
        <source>it is a symbolic link to %2: </source>
        <translation>это символическая ссылка на %2: </translation>
    </message>
    <message>
        <source>it is a symbolic link to %2, which is </source>
        <translation>это символическая ссылка на %2, а это </translation>
    </message>
    <message>
        <source>it is a symbolic link to %2, and the link or that file is not this user&apos;s own</source>
        <translation>это символическая ссылка на %2, и ссылка или файл не принадлежат этому пользователю</translation>
    </message>
</context>
<context>
    <name>generate</name>
    <message>
        <source>warning: %1 holds characters outside the Russian alphabet (%2); the text is made with them (match counts only Russian letters as words)</source>
        <translation>предупреждение: в %1 есть знаки вне русского алфавита (%2); текст создаётся с ними (match считает словами только русские буквы)</translation>
    </message>
</context>
<context>
    <name>help</name>
    <message>
        <source>Usage: murmeli-cli COMMAND [OPTIONS]

Murmeli&apos;s pseudo-language generators and word list statistic, for scripts.

Commands:
  prose        write pseudo-language prose: ten paragraphs
  verse        write pseudo-verse: eight rhymed stanzas
  match        the word list statistic of a text
  experiment   generate many texts and report their real-word share
  adapt        the letter sets and word lengths derived from the word list
  speak        speak a text with eSpeak NG into a WAV file
  pseudowords  pseudo-words for experiments, chained from the word list&apos;s
               letter trigrams, alone or matched to template words
  evaluate     check a stimulus set: are the non-words matched to the words,
               and can they be told from the words by their neighbours (LD1NN)
  wordlist     which word list is read; remove words from it, list, restore
               or forget the removed ones
  search       the web statistic: every distinct word of a text asked of a
               search engine (a built-in one or a profile of your own)

  murmeli-cli COMMAND --help   the options of a command
  murmeli-cli help COMMAND     the same
  murmeli-cli --version        the version

Text is read and written as UTF-8 with LF line ends; --encoding cp1251 reads and
writes Windows-1251 with CR LF line ends instead. Help and messages are UTF-8.
Exit status: 0 success, 1 failure (such as a missing word list), 2 usage error.
</source>
        <translation>Применение: murmeli-cli КОМАНДА [ПАРАМЕТРЫ]

Генераторы псевдоязыка Murmeli и статистика по словарю, для сценариев.

Команды:
  prose        написать прозу на псевдоязыке: десять абзацев
  verse        написать псевдостихи: восемь рифмованных строф
  match        статистика текста по словарю
  experiment   создать много текстов и сообщить их долю настоящих слов
  adapt        наборы букв и длины слов, выведенные из словаря
  speak        озвучить текст через eSpeak NG в файл WAV
  pseudowords  псевдослова для экспериментов, сцепленные из буквенных триграмм
               словаря, сами по себе или подобранные к словам-образцам
  evaluate     проверить набор стимулов: подобраны ли не-слова к словам и можно ли
               отличить их от слов по соседям (LD1NN)
  wordlist     какой словарь читается; удалить из него слова, показать, вернуть
               или забыть удалённые
  search       веб-статистика: каждое отдельное слово текста запрашивается у
               поисковой системы (встроенной или из своего профиля)

  murmeli-cli КОМАНДА --help   параметры команды
  murmeli-cli help КОМАНДА     то же самое
  murmeli-cli --version        версия

Текст читается и пишется в UTF-8 с концами строк LF; --encoding cp1251 вместо этого
читает и пишет Windows-1251 с концами строк CR LF. Справка и сообщения — в UTF-8.
Код выхода: 0 — успех, 1 — сбой (например, нет словаря), 2 — ошибка в командной строке.
</translation>
    </message>
    <message>
        <source>Usage: murmeli-cli prose [OPTIONS]

Writes pseudo-language prose to standard output: ten paragraphs of sentences whose
words alternate between the vowel set and the consonant set.

  --consonants SET     consonant set (default {consonants})
  --vowels SET         vowel set (default {vowels})
  --words N            a sentence has 2 to N + 1 words; {words}
  --max-length N       longest word in letters; {max-length}
  --min-length N       shortest word in letters; {min-length}
  --count K            K texts, an empty line between two; 1 to 100000, default 1
  --seed N             seed, 0 to 18446744073709551615: text k (from 0) of the K is
                       made from seed N + k, the same byte for byte on every run.
                       Without it the seed comes from the clock and is printed to
                       standard error as &quot;seed: N&quot;.
  --encoding ENC       utf-8 (default, LF line ends) or cp1251 (CR LF); the letter
                       sets are given in it too
</source>
        <translation>Применение: murmeli-cli prose [ПАРАМЕТРЫ]

Пишет прозу на псевдоязыке в стандартный вывод: десять абзацев из предложений, в
словах которых чередуются буквы набора гласных и набора согласных.

  --consonants SET     набор согласных (по умолчанию {consonants})
  --vowels SET         набор гласных (по умолчанию {vowels})
  --words N            в предложении от 2 до N + 1 слов; {words}
  --max-length N       самое длинное слово в буквах; {max-length}
  --min-length N       самое короткое слово в буквах; {min-length}
  --count K            K текстов, между двумя — пустая строка; от 1 до 100000,
                       по умолчанию 1
  --seed N             зерно, от 0 до 18446744073709551615: текст k (с 0) из K
                       создаётся из зерна N + k, при каждом запуске одинаковый байт
                       в байт. Без него зерно берётся от часов и выводится в
                       стандартный вывод ошибок как &quot;seed: N&quot;.
  --encoding ENC       utf-8 (по умолчанию, концы строк LF) или cp1251 (CR LF); в ней
                       же задаются и наборы букв
</translation>
    </message>
    <message>
        <source>Usage: murmeli-cli verse [OPTIONS]

Writes pseudo-verse to standard output: eight rhymed stanzas, quatrains or couplets,
each followed by an empty line.

  --consonants SET         consonant set (default {consonants})
  --vowels SET             vowel set (default {vowels})
  --syllables N            syllables before the rhyme; {syllables}
                           (two letters each; a masculine rhyme adds one, a
                           feminine two: a line holds N + 1 or N + 2 syllables,
                           as many vowels)
  --verse-word-length N    longest word of a line in letters; {verse-word-length}
  --stanza TYPE            {stanza}
  --rhyme TYPE             {rhyme}
  --count K                K texts, one after another; 1 to 100000, default 1
  --seed N                 as for prose: text k is made from seed N + k; without it
                           the seed comes from the clock and goes to standard error
  --encoding ENC           utf-8 (default, LF line ends) or cp1251 (CR LF)
</source>
        <translation>Применение: murmeli-cli verse [ПАРАМЕТРЫ]

Пишет псевдостихи в стандартный вывод: восемь рифмованных строф, четверостиший или
двустиший, после каждой — пустая строка.

  --consonants SET         набор согласных (по умолчанию {consonants})
  --vowels SET             набор гласных (по умолчанию {vowels})
  --syllables N            слогов до рифмы; {syllables}
                           (по две буквы; мужская рифма добавляет один слог,
                           женская — два: в строке N + 1 или N + 2 слога,
                           столько же гласных)
  --verse-word-length N    самое длинное слово строки в буквах; {verse-word-length}
  --stanza TYPE            {stanza}
  --rhyme TYPE             {rhyme}
  --count K                K текстов один за другим; от 1 до 100000, по умолчанию 1
  --seed N                 как у prose: текст k создаётся из зерна N + k; без него
                           зерно берётся от часов и выводится в стандартный вывод
                           ошибок
  --encoding ENC           utf-8 (по умолчанию, концы строк LF) или cp1251 (CR LF)
</translation>
    </message>
    <message>
        <source>Usage: murmeli-cli match [OPTIONS] [FILE|-]

The word list statistic of a text (FILE, or standard input when FILE is - or
absent; standard input from a terminal is said so on standard error, and Ctrl-D
ends the text), as the program&apos;s window measures it: the text is split into words of the
Russian letters А..я (Ё, ё and every other character separate words), each word is
upper-cased and looked up in the word list. Reports the number of words, how many
are in the list and their share in whole percent (rounded as the window rounds, an
exact half to the even neighbour); the same for the distinct words; and both per
word length in letters.
An empty text, or one without a Russian word, is a failure: there is nothing to
measure (the message counts the words in other letters that were skipped).

{dictionary}  --no-cache           read the word list anew, without the index cache (also
                       MURMELI_NO_CACHE=1); by default the list and its indexes
                       are kept in $XDG_CACHE_HOME/murmeli (~/.cache/murmeli)
  --format FORMAT      text (default), csv or json
  --encoding ENC       encoding of the text: utf-8 (default) or cp1251
  --yo RULE            split (default): ё and Ё separate words, as in the window;
                       e: they are read as е and Е, in the text and in the word
                       list (the default with --neighbours). The words that held
                       ё are counted on standard error either way
  --neighbours         instead: how close each distinct word comes to the list. Per
                       word: the nearest entry (the first in the list among the
                       closest), its Levenshtein distance, N (entries one insertion,
                       deletion or substitution away) and OLD20 (the mean distance to
                       the 20 closest entries); a word of the list is its own nearest
                       entry at distance 0. Summary over all words and per length:
                       the words, their mean OLD20, how many have N &gt; 0 and their
                       share in percent. csv: one table, its kind column is all,
                       length or word.
  --quiet              no progress line: where standard error is a terminal, work
                       that lasts over a second shows how far it has come there
</source>
        <translation>Применение: murmeli-cli match [ПАРАМЕТРЫ] [ФАЙЛ|-]

Статистика текста по словарю (ФАЙЛ или стандартный ввод, когда ФАЙЛ — это - или не
задан; о чтении стандартного ввода с терминала сообщается в стандартный вывод ошибок,
и текст заканчивает Ctrl-D), так же, как её считает окно программы: текст делится на
слова из русских букв А..я (Ё, ё и любой другой знак разделяют слова), каждое слово
переводится в верхний регистр и ищется в словаре. Сообщает число слов, сколько из
них есть в словаре и их долю в целых процентах (с округлением, как в окне: ровно
половина — к чётному); то же для различных слов; и то и другое — по длинам слов в
буквах.
Пустой текст или текст без русских слов — ошибка: измерять нечего (сообщение
называет число пропущенных слов из других букв).

{dictionary}  --no-cache           читать словарь заново, без кэша индексов (также
                       MURMELI_NO_CACHE=1); по умолчанию словарь и его индексы
                       хранятся в $XDG_CACHE_HOME/murmeli (~/.cache/murmeli)
  --format FORMAT      text (по умолчанию), csv или json
  --encoding ENC       кодировка текста: utf-8 (по умолчанию) или cp1251
  --yo RULE            split (по умолчанию): ё и Ё разделяют слова, как в окне;
                       e: они читаются как е и Е, в тексте и в словаре (по
                       умолчанию с --neighbours). Слова, в которых было ё, в любом
                       случае подсчитываются в стандартном выводе ошибок
  --neighbours         вместо этого: насколько близко каждое различное слово к
                       словарю. Для каждого слова: ближайшая запись (первая в
                       словаре среди ближайших), расстояние Левенштейна до неё, N
                       (записи на расстоянии одной вставки, удаления или замены) и
                       OLD20 (среднее расстояние до 20 ближайших записей); слово
                       словаря — само себе ближайшая запись на расстоянии 0. Итог по
                       всем словам и по длинам: число слов, их средний OLD20, у
                       скольких N &gt; 0 и их доля в процентах. csv: одна таблица, её
                       столбец kind — all, length или word.
  --quiet              без строки хода работы: когда стандартный вывод ошибок —
                       терминал, работа дольше секунды показывает там, сколько
                       сделано
</translation>
    </message>
    <message>
        <source>Usage: murmeli-cli experiment [OPTIONS]

Generates RUNS texts, text k (from 0) from seed N + k, exactly the text that
&quot;murmeli-cli prose --seed N+k&quot; (or verse) writes with the same settings; matches
each against the word list, loaded once; and reports the real-word share of a text
(matched words / words x 100, not rounded) over the texts: the mean, the standard
deviation (n - 1) and the 95% interval of the mean, over all words and per word
length. The interval is Wilson&apos;s, so it stays within 0 to 100: for the mean share
with its effective number of words (Korn &amp; Graubard: p(1 - p) over the mean&apos;s
variance, at most the words), Student&apos;s t in place of the normal quantile. A text without words (of that length) is left out of
that row; &quot;texts&quot; says how many counted. words and matched are summed over the texts.

  --runs N             number of texts; 1 to 1000000, default 100
  --verse              verse instead of prose
  --seed N             first seed; from the clock (printed to standard error) when absent
  --consonants SET, --vowels SET
  prose:  --words N, --max-length N, --min-length N   (see murmeli-cli prose --help)
  verse:  --syllables N, --verse-word-length N, --stanza TYPE, --rhyme TYPE
{dictionary}  --no-cache           read the word list anew, without the index cache (also
                       MURMELI_NO_CACHE=1); by default the list and its indexes
                       are kept in $XDG_CACHE_HOME/murmeli (~/.cache/murmeli)
  --format FORMAT      text (default), csv or json (the seed is a string in json)
  --encoding ENC       utf-8 (default) or cp1251: of the letter sets and the output
  --yo RULE            split (default): ё and Ё of the texts separate words, as in
                       the window; e: they are read as е and Е, in the texts and in
                       the word list (the default with --neighbours)
  --neighbours         instead of the share: the mean OLD20 of each text&apos;s distinct
                       words (see match --help), with its mean, deviation and 95%
                       interval over the texts, over all words and per length
  --quiet              no progress line: where standard error is a terminal, work
                       that lasts over a second shows how far it has come there
</source>
        <translation>Применение: murmeli-cli experiment [ПАРАМЕТРЫ]

Создаёт RUNS текстов, текст k (с 0) из зерна N + k, в точности тот текст, который
пишет &quot;murmeli-cli prose --seed N+k&quot; (или verse) с теми же настройками; сверяет
каждый со словарём, загруженным один раз; и сообщает долю настоящих слов текста
(найденные слова / слова x 100, без округления) по текстам: среднее, стандартное
отклонение (n - 1) и 95% интервал среднего, по всем словам и по длинам слов.
Интервал — Уилсона, поэтому он остаётся в пределах от 0 до 100: для средней доли с
её эффективным числом слов (Корн и Граубард: p(1 - p), делённое на дисперсию
среднего, не больше числа слов), с t Стьюдента вместо квантиля нормального
распределения. Текст без слов (этой длины) не входит в эту строку; &quot;texts&quot; говорит,
сколько текстов учтено. words и matched суммируются по текстам.

  --runs N             число текстов; от 1 до 1000000, по умолчанию 100
  --verse              стихи вместо прозы
  --seed N             первое зерно; без него — от часов (выводится в стандартный
                       вывод ошибок)
  --consonants SET, --vowels SET
  prose:  --words N, --max-length N, --min-length N   (см. murmeli-cli prose --help)
  verse:  --syllables N, --verse-word-length N, --stanza TYPE, --rhyme TYPE
{dictionary}  --no-cache           читать словарь заново, без кэша индексов (также
                       MURMELI_NO_CACHE=1); по умолчанию словарь и его индексы
                       хранятся в $XDG_CACHE_HOME/murmeli (~/.cache/murmeli)
  --format FORMAT      text (по умолчанию), csv или json (зерно в json — строка)
  --encoding ENC       utf-8 (по умолчанию) или cp1251: наборов букв и вывода
  --yo RULE            split (по умолчанию): ё и Ё в текстах разделяют слова, как
                       в окне; e: они читаются как е и Е, в текстах и в словаре
                       (по умолчанию с --neighbours)
  --neighbours         вместо доли: средний OLD20 различных слов каждого текста
                       (см. match --help), с его средним, отклонением и 95%
                       интервалом по текстам, по всем словам и по длинам
  --quiet              без строки хода работы: когда стандартный вывод ошибок —
                       терминал, работа дольше секунды показывает там, сколько
                       сделано
</translation>
    </message>
    <message>
        <source>Usage: murmeli-cli adapt [OPTIONS]

The settings the program&apos;s adaptation derives from the word list: every consonant
and vowel repeated in proportion to how often it occurs in the list (upper-case
letters, in alphabetical order), the longest entry as the maximum word length ({max-length-limits})
and the shortest as the minimum ({min-length-limits}). They can be given to prose as
--consonants, --vowels, --max-length and --min-length.

{dictionary}  --no-cache           read the word list anew, without the index cache (also
                       MURMELI_NO_CACHE=1); by default the list and its indexes
                       are kept in $XDG_CACHE_HOME/murmeli (~/.cache/murmeli)
  --format FORMAT      text (default), csv or json
  --encoding ENC       utf-8 (default) or cp1251: of the letter sets written
</source>
        <translation>Применение: murmeli-cli adapt [ПАРАМЕТРЫ]

Настройки, которые адаптация программы выводит из словаря: каждая согласная и
гласная повторена соразмерно тому, как часто она встречается в словаре (заглавные
буквы, по алфавиту), самая длинная запись — наибольшая длина слова ({max-length-limits}),
самая короткая — наименьшая ({min-length-limits}). Их можно передать prose как
--consonants, --vowels, --max-length и --min-length.

{dictionary}  --no-cache           читать словарь заново, без кэша индексов (также
                       MURMELI_NO_CACHE=1); по умолчанию словарь и его индексы
                       хранятся в $XDG_CACHE_HOME/murmeli (~/.cache/murmeli)
  --format FORMAT      text (по умолчанию), csv или json
  --encoding ENC       utf-8 (по умолчанию) или cp1251: выводимых наборов букв
</translation>
    </message>
    <message>
        <source>Usage: murmeli-cli speak [OPTIONS] [FILE|-]

Speaks a text (FILE, or standard input when FILE is - or absent) with the eSpeak NG
speech synthesiser and writes it as a WAV file: 16-bit mono PCM at the voice&apos;s sample
rate. A sentence mark gives a sentence pause, an in-sentence mark a short one, the end
of a line without a mark (a verse line) a line pause, and an empty line or an indented
line (a new stanza or paragraph) a longer one. A text without words is a failure, and
so is one whose speech would pass the 4 GiB a WAV file holds (refused before it is
spoken). The synthesiser runs in a process of its own: should it crash or hang (no sign
of life for MURMELI_SPEAK_HANG_SECONDS, default 60), speak fails naming the line of the
text, and leaves no file.

  murmeli-cli verse --seed 7 | murmeli-cli speak -o verse.wav
  murmeli-cli verse --seed 7 | murmeli-cli speak | aplay

  --output FILE, -o FILE  the WAV file, or - for standard output (the default, but
                          not when standard output is a terminal). The file is
                          written beside, as .murmeli-wav-XXXXXX, and replaces FILE
                          only when whole. To a pipe the audio is streamed as it is
                          made, its header giving the largest lengths.
  --voice NAME         an installed eSpeak NG voice (default ru), for example en or
                       de to hear the text with another language&apos;s sounds: a voice
                       whose language is not written in Cyrillic gets the text in
                       Latin letters (GOST 7.79-2000 system B, without its ` marks);
                       --list-voices lists the installed voices
  --list-voices        list the installed voices (the name --voice takes, the voice&apos;s
                       own name, its file) instead of speaking; --format csv or json
                       lists them so, --voice-data FOLDER those of that folder
  --rate N             words per minute; 80 to 450, default the voice&apos;s (175)
  --pitch N            base pitch; 0 to 99, default the voice&apos;s (50)
  --voice-data FOLDER  the espeak-ng-data folder (default: the library&apos;s own)
  --format FORMAT      text, csv or json: a summary of the file written (voice,
                       sample rate, samples, duration in seconds, words spoken) on
                       standard output; needs --output FILE
  --encoding ENC       encoding of the text: utf-8 (default) or cp1251
  --quiet              no progress line: where standard error is a terminal, work
                       that lasts over a second shows how far it has come there
</source>
        <translation>Применение: murmeli-cli speak [ПАРАМЕТРЫ] [ФАЙЛ|-]

Озвучивает текст (ФАЙЛ или стандартный ввод, когда ФАЙЛ — это - или не задан)
синтезатором речи eSpeak NG и записывает его файлом WAV: 16-битный моно PCM с
частотой дискретизации голоса. Знак конца предложения даёт паузу предложения, знак
внутри предложения — короткую, конец строки без знака (строка стиха) — паузу строки,
а пустая строка или строка с отступом (новая строфа или абзац) — более длинную.
Текст без слов — ошибка, как и текст, речь которого превысила бы 4 ГиБ, вмещаемые
файлом WAV (отказ до озвучивания). Синтезатор работает в отдельном процессе: если он
упадёт или зависнет (нет признаков жизни MURMELI_SPEAK_HANG_SECONDS секунд, по
умолчанию 60), speak завершается с ошибкой, называя строку текста, и не оставляет
файла.

  murmeli-cli verse --seed 7 | murmeli-cli speak -o verse.wav
  murmeli-cli verse --seed 7 | murmeli-cli speak | aplay

  --output FILE, -o FILE  файл WAV или - для стандартного вывода (по умолчанию, но
                          не когда стандартный вывод — терминал). Файл пишется
                          рядом, как .murmeli-wav-XXXXXX, и заменяет FILE, только
                          когда готов целиком. В канал звук передаётся по мере
                          создания, а его заголовок даёт наибольшие длины.
  --voice NAME         установленный голос eSpeak NG (по умолчанию ru), например en
                       или de, чтобы услышать текст звуками другого языка: голос,
                       язык которого пишется не кириллицей, получает текст
                       латиницей (ГОСТ 7.79-2000, система Б, без знаков `);
                       --list-voices перечисляет установленные голоса
  --list-voices        перечислить установленные голоса (имя для --voice, собственное
                       имя голоса, его файл) вместо озвучивания; --format csv или
                       json перечисляет их так, --voice-data FOLDER — голоса той папки
  --rate N             слов в минуту; от 80 до 450, по умолчанию как у голоса (175)
  --pitch N            основной тон; от 0 до 99, по умолчанию как у голоса (50)
  --voice-data FOLDER  папка espeak-ng-data (по умолчанию — собственная папка
                       библиотеки)
  --format FORMAT      text, csv или json: сводка записанного файла (голос, частота
                       дискретизации, отсчёты, длительность в секундах, озвученные
                       слова) в стандартный вывод; нужен --output FILE
  --encoding ENC       кодировка текста: utf-8 (по умолчанию) или cp1251
  --quiet              без строки хода работы: когда стандартный вывод ошибок —
                       терминал, работа дольше секунды показывает там, сколько
                       сделано
</translation>
    </message>
    <message>
        <source>Usage: murmeli-cli pseudowords [OPTIONS]

Pseudo-words that look like the word list&apos;s words and are none of them, with their
measures. The model of a length is the list&apos;s distinct entries of that length made
of Russian letters: every letter trigram with the position where it starts. A
pseudo-word starts with a trigram seen at position 0 and grows a letter at a time,
each new trigram one seen at that position, drawn in proportion to how often it is
seen there; a dead end starts over. Three-letter words chain letter pairs instead
(a chain of trigrams would make the list&apos;s own words) and two-letter words single
letters, each seen at its position. No output is an entry of the list (upper-cased,
as match compares) and none comes twice. Words are written upper-cased.

Chained (--length or --min-length/--max-length):
  --length L           pseudo-words of L letters; 2 to 100
  --min-length A, --max-length B
                       --count words of every length from A to B
  When the model of a length cannot give --count distinct pseudo-words (or the list
  has no entry of that length), what was found is written and the command fails,
  saying how many words the length&apos;s chains make and how many of them are entries.

Matched (--like or --like-file):
  --like WORDS         template words, separated by commas or spaces
  --like-file FILE     template words, one a line (empty lines are skipped)
  Ё and ё in a template are read as Е, as the word list spells such words (and so
  are the list&apos;s own, should it spell any with ё); standard error says how many.
  For every template, --count pseudo-words of its length, with its sequence of
  vowels (А Е Ё И О У Ы Э Ю Я) and consonants (so as many syllables), differing from
  it in at least --changed of its letters, a seen trigram at every position, and an
  OLD20 within --old20-tolerance of the template&apos;s; the closest first by mean
  positional bigram frequency, then by OLD20. A template need not be in the list. A
  template that gets fewer than --count is named on standard error, with how many
  words the chains of its pattern make and how many are entries; one that gets no
  word at all (shorter than 2 letters, no candidate) is named too, and the command
  writes what the others got and fails (exit 1). A template file is read no further
  than the first byte that cannot belong to a template.
  --changed SHARE      least share of the template&apos;s letters changed; 0 to 1,
                       default 0.333 (a third, rounded up to whole letters, at least 1)
  --old20-tolerance D  0 to 100, default 0.3

Measures of every word: length, syllables (vowels), the nearest entry and its
distance, N and OLD20 (as match --neighbours), and the mean positional bigram
frequency: the mean over the word&apos;s letter pairs of log10(1 + the number of the
model&apos;s entries with that pair at that position). Matched words add the template&apos;s
OLD20 and bigram frequency, the letters changed and the differences (word less
template). csv: one row per word; json: one object.

  --count N            pseudo-words per length or per template; 1 to 100000,
                       default 20
  --seed N             the same seed gives the same words; from the clock (printed
                       to standard error) when absent
{dictionary}  --no-cache           read the word list anew, without the index cache (also
                       MURMELI_NO_CACHE=1); by default the list and its indexes
                       are kept in $XDG_CACHE_HOME/murmeli (~/.cache/murmeli)
  --format FORMAT      text (default), csv or json
  --encoding ENC       utf-8 (default) or cp1251: of the templates and the output
  --quiet              no progress line: where standard error is a terminal, work
                       that lasts over a second shows how far it has come there
  --evaluate           matched words only: after the list, the verdict of evaluate
                       on the pseudo-words against their templates (LD1NN with its
                       defaults and --seed), on standard error

  murmeli-cli pseudowords --length 7 --count 20 --seed 1
  murmeli-cli pseudowords --like-file words.txt --count 2 --format csv
</source>
        <translation>Применение: murmeli-cli pseudowords [ПАРАМЕТРЫ]

Псевдослова, похожие на слова словаря, но не совпадающие ни с одним из них, с их
мерами. Модель длины — различные записи словаря этой длины из русских букв: каждая
буквенная триграмма вместе с позицией, с которой она начинается. Псевдослово
начинается с триграммы, встреченной в позиции 0, и растёт по букве, каждая новая
триграмма — встреченная в этой позиции, выбранная пропорционально тому, как часто
она там встречается; из тупика цепочка начинается заново. Трёхбуквенные слова
сцепляются из пар букв (цепочка триграмм дала бы собственные слова словаря), а
двухбуквенные — из отдельных букв, каждая из встреченных в своей позиции. Ни одно
выведенное слово не является записью словаря (в верхнем регистре, как сравнивает
match) и ни одно не повторяется. Слова выводятся в верхнем регистре.

Цепочки (--length или --min-length/--max-length):
  --length L           псевдослова из L букв; от 2 до 100
  --min-length A, --max-length B
                       по --count слов каждой длины от A до B
  Когда модель длины не может дать --count различных псевдослов (или в словаре
  нет записей этой длины), найденное выводится, а команда завершается с ошибкой,
  сообщая, сколько слов дают цепочки этой длины и сколько из них — записи.

По образцам (--like или --like-file):
  --like СЛОВА         слова-образцы через запятую или пробел
  --like-file ФАЙЛ     слова-образцы, по одному в строке (пустые строки пропускаются)
  Ё и ё в образце читаются как Е, как такие слова пишет словарь (и так же его
  собственные, если он пишет какие-то из них через ё); стандартный вывод ошибок
  сообщает, сколько их.
  Для каждого образца — --count псевдослов его длины, с его последовательностью
  гласных (А Е Ё И О У Ы Э Ю Я) и согласных (а значит, с тем же числом слогов),
  отличающихся от него не менее чем --changed его букв, со встреченной триграммой
  в каждой позиции и с OLD20 в пределах --old20-tolerance от OLD20 образца; первыми
  идут ближайшие по средней позиционной частоте биграмм, затем по OLD20. Образцу не
  обязательно быть в словаре. Образец, получивший меньше --count слов, называется в
  стандартном выводе ошибок вместе с тем, сколько слов дают цепочки его шаблона и
  сколько из них — записи; образец, не получивший ни одного слова (короче 2 букв,
  нет кандидатов), тоже называется, и команда выводит полученное для остальных и
  завершается с ошибкой (код 1). Файл образцов читается не дальше первого байта,
  который не может принадлежать образцу.
  --changed ДОЛЯ       наименьшая доля изменённых букв образца; от 0 до 1,
                       по умолчанию 0.333 (треть, с округлением вверх до целых
                       букв, не меньше 1)
  --old20-tolerance D  от 0 до 100, по умолчанию 0.3

Меры каждого слова: длина, число слогов (гласных), ближайшая запись и расстояние до
неё, N и OLD20 (как в match --neighbours) и средняя позиционная частота биграмм:
среднее по парам букв слова от log10(1 + число записей модели с этой парой в этой
позиции). Слова по образцам добавляют OLD20 и частоту биграмм образца, изменённые
буквы и разности (слово минус образец). csv: по строке на слово; json: по объекту.

  --count N            псевдослов на длину или на образец; от 1 до 100000,
                       по умолчанию 20
  --seed N             одно и то же зерно даёт одни и те же слова; без него берётся
                       от часов (и выводится в стандартный вывод ошибок)
{dictionary}  --no-cache           читать словарь заново, без кэша индексов (также
                       MURMELI_NO_CACHE=1); по умолчанию словарь и его индексы
                       хранятся в $XDG_CACHE_HOME/murmeli (~/.cache/murmeli)
  --format FORMAT      text (по умолчанию), csv или json
  --encoding ENC       utf-8 (по умолчанию) или cp1251: образцов и вывода
  --quiet              без строки хода работы: когда стандартный вывод ошибок —
                       терминал, работа дольше секунды показывает там, сколько
                       сделано
  --evaluate           только слова по образцам: после списка — вердикт evaluate
                       о псевдословах против их образцов (LD1NN с его настройками
                       по умолчанию и --seed), в стандартный вывод ошибок

  murmeli-cli pseudowords --length 7 --count 20 --seed 1
  murmeli-cli pseudowords --like-file words.txt --count 2 --format csv
</translation>
    </message>
    <message>
        <source>Usage: murmeli-cli evaluate --words FILE --nonwords FILE [OPTIONS]

Checks a stimulus set for a lexical decision experiment: are the non-words matched
to the words, and can they be told from the words by the stimuli they resemble?

  --words FILE         the words, one a line (or a CSV column, below); - for
                       standard input
  --nonwords FILE      the non-words, the same way
  --words-column NAME, --nonwords-column NAME
                       read the file as CSV (a header row naming the columns,
                       fields quoted as spreadsheets quote them) and take the
                       column NAME; the CSV of pseudowords is read as it is:
                       --nonwords stimuli.csv --nonwords-column word
                       --words stimuli.csv --words-column template
Spaces around an item are dropped, empty lines skipped; items are upper-cased as
match compares them, and an item that comes again on the same side is measured once
(said on standard error). Ё and ё are read as Е, in the items and in the word
list, as the list spells such words (said on standard error). An item is 1 to 100
Russian letters, as a template of pseudowords is: any other makes the command fail,
naming the file and line (a first line that reads as a CSV header names the column
option to give).

The matching table: for length, syllables (vowels), OLD20, N and the distance to the
nearest entry (each item against the other entries of the word list, as
pseudowords measures a template) and the mean positional bigram frequency, the
words&apos; and the non-words&apos; mean and standard deviation, the difference (non-words
less words), Welch&apos;s t with its degrees of freedom and two-sided p, and Cohen&apos;s d.

LD1NN (Keuleers &amp; Brysbaert, 2011): the words and non-words in a presentation
order; each stimulus&apos;s Levenshtein distance to every stimulus before it; the
share of words among the --k nearest earlier stimuli (every one that ties with
the k-th kept) is its word-likeness. Reported: the AUC of that score for telling
words from non-words, its 95% interval (percentiles of --resamples bootstrap
samples of the stimuli), the share predicted right (a score above 0.5 says word,
below non-word, 0.5 counts half) and the p of a permutation test (the labels
shuffled --resamples times, the scores worked out again; two-sided).

The verdict, one line: the measures of the table that differ (p &lt; .05, with d, the
largest first) and those the set is matched on; then whether the non-words can be
told from the words: the set is biased when the interval leaves out 0.5. Under 20
items a side the interval is too wide to tell (at 20 a side, chance alone spans
about 0.32 to 0.68), and the line says so, with the interval.

  --k K                nearest earlier stimuli that vote; 1 to 100, default 1
  --order ORDER        random (default: drawn from the seed) or interleaved (the
                       files&apos; order, a word first, then a non-word, ...)
  --orders N           1 to 1000, default 1: N orders (the first as --order says,
                       the others random), and the mean and sd of their AUC
  --resamples N        bootstrap samples and shuffles; 100 to 100000, default 2000
  --per-item           also each stimulus&apos;s word-likeness, in presentation order
  --seed N             the same seed gives the same figures; from the clock
                       (printed to standard error) when absent
{dictionary}  --no-cache           read the word list anew, without the index cache (also
                       MURMELI_NO_CACHE=1)
  --format FORMAT      text (default), csv or json
  --encoding ENC       utf-8 (default) or cp1251: of the files, the column names
                       and the output

  murmeli-cli evaluate --words words.txt --nonwords nonwords.txt --seed 1
  murmeli-cli evaluate --nonwords stimuli.csv --nonwords-column word       --words stimuli.csv --words-column template --format csv
</source>
        <translation>Применение: murmeli-cli evaluate --words ФАЙЛ --nonwords ФАЙЛ [ПАРАМЕТРЫ]

Проверяет набор стимулов для эксперимента лексического решения: подобраны ли
не-слова к словам и можно ли отличить их от слов по стимулам, на которые они похожи?

  --words FILE         слова, по одному в строке (или столбец CSV, см. ниже); - для
                       стандартного ввода
  --nonwords FILE      не-слова, так же
  --words-column NAME, --nonwords-column NAME
                       читать файл как CSV (строка заголовка с именами столбцов,
                       поля в кавычках, как их ставят электронные таблицы) и взять
                       столбец NAME; CSV команды pseudowords читается как есть:
                       --nonwords stimuli.csv --nonwords-column word
                       --words stimuli.csv --words-column template
Пробелы вокруг элемента отбрасываются, пустые строки пропускаются; элементы
переводятся в верхний регистр, как их сравнивает match, а элемент, повторённый на
той же стороне, измеряется один раз (об этом сообщается в стандартный вывод ошибок).
Ё и ё читаются как Е, в элементах и в словаре, как словарь пишет такие слова (об
этом сообщается в стандартный вывод ошибок). Элемент — от 1 до 100 русских букв,
как образец pseudowords: любой другой завершает команду с ошибкой, называющей файл
и строку (первая строка, похожая на заголовок CSV, называет параметр столбца,
который нужно указать).

Таблица подбора: для длины, числа слогов (гласных), OLD20, N и расстояния до
ближайшей записи (каждый элемент против остальных записей словаря, как pseudowords
измеряет образец) и средней позиционной частоты биграмм — среднее и стандартное
отклонение слов и не-слов, разность (не-слова минус слова), t Уэлча с его степенями
свободы и двусторонним p, и d Коэна.

LD1NN (Keuleers &amp; Brysbaert, 2011): слова и не-слова в порядке предъявления;
расстояние Левенштейна каждого стимула до каждого предыдущего; доля слов среди --k
ближайших предыдущих стимулов (с сохранением всех, равных k-му) — его словоподобие.
Сообщаются: AUC этой оценки для различения слов и не-слов, её 95% интервал
(процентили --resamples бутстреп-выборок стимулов), доля верно предсказанных
(оценка выше 0.5 означает слово, ниже — не-слово, 0.5 считается за половину) и p
перестановочного теста (метки перемешиваются --resamples раз, оценки считаются
заново; двусторонний).

Вердикт, одна строка: меры таблицы, которые различаются (p &lt; .05, с d, начиная с
наибольшей), и те, по которым набор подобран; затем — можно ли отличить не-слова от
слов: набор смещён, когда интервал не включает 0.5. При меньше чем 20 элементах на
сторону интервал слишком широк, чтобы судить (при 20 на сторону одна случайность
даёт примерно от 0.32 до 0.68), и строка говорит об этом, с интервалом.

  --k K                голосующих ближайших предыдущих стимулов; от 1 до 100,
                       по умолчанию 1
  --order ORDER        random (по умолчанию: выбирается по зерну) или interleaved
                       (порядок файлов: слово, затем не-слово, ...)
  --orders N           от 1 до 1000, по умолчанию 1: N порядков (первый — как
                       говорит --order, остальные случайные) и среднее и sd их AUC
  --resamples N        бутстреп-выборок и перемешиваний; от 100 до 100000,
                       по умолчанию 2000
  --per-item           также словоподобие каждого стимула, в порядке предъявления
  --seed N             одно и то же зерно даёт одни и те же числа; без него — от
                       часов (выводится в стандартный вывод ошибок)
{dictionary}  --no-cache           читать словарь заново, без кэша индексов (также
                       MURMELI_NO_CACHE=1)
  --format FORMAT      text (по умолчанию), csv или json
  --encoding ENC       utf-8 (по умолчанию) или cp1251: файлов, имён столбцов
                       и вывода

  murmeli-cli evaluate --words words.txt --nonwords nonwords.txt --seed 1
  murmeli-cli evaluate --nonwords stimuli.csv --nonwords-column word \
      --words stimuli.csv --words-column template --format csv
</translation>
    </message>
    <message>
        <source>Usage: murmeli-cli wordlist [OPTIONS] [WORD...]

Which word list the program and the tool read, and the user&apos;s changes to it.
Without options: the list read (its path, whose it is, its version or date), its
entries, the removed words and where a removal goes, on standard output.

The list is dic.txt beside the program when one stands there and its folder is
writable (a build folder). Installed, it is the user&apos;s own copy
~/.local/share/murmeli/dic.txt when there is one, else the shared
PREFIX/share/murmeli/dic.txt. A removal from the list beside the program or from
the user&apos;s own copy rewrites that file. The shared list is never written: the
words removed from it are kept in ~/.local/share/murmeli/removed.txt (one a line,
Windows-1251) and left out whenever it is read, so that a newer shared list shows
its new words and the removed ones stay out. (~/.local/share is $XDG_DATA_HOME
when that is an absolute path.)

  --remove WORD...     remove the words from the list, as the statistics
                       window&apos;s menu item does: each upper-cased, every equal
                       entry; as rm does, a word not in the list is named,
                       nothing is written for it, and the command fails (exit 1)
                       once the others are removed. Ё and ё are read as Е here
                       and in --restore, and an entry spelt with ё goes with the
                       word spelt with е
  --removed            the removed words, one a line, on standard output
  --restore WORD...    take the words out of the removed words: the shared list
                       has them again
  --reset              forget every removed word (deletes removed.txt; one that
                       cannot be read is moved aside to removed.txt.bak)
  --own-copy           with --reset: also move the user&apos;s own dic.txt aside to
                       dic.txt.bak (refused when that exists), so that the shared
                       list is read again
{dictionary}  --encoding ENC       of the words given and listed: utf-8 (default) or
                       cp1251

What each option did is told on standard error; nothing is asked. With
--dictionary only the description and --remove apply.

  murmeli-cli wordlist --remove ТУК
  murmeli-cli wordlist --restore ТУК
</source>
        <translation>Применение: murmeli-cli wordlist [ПАРАМЕТРЫ] [СЛОВО...]

Какой словарь читают программа и инструмент, и изменения пользователя в нём.
Без параметров: читаемый словарь (его путь, чей он, его версия или дата), его
записи, удалённые слова и то, куда идёт удаление, — в стандартный вывод.

Словарь — это dic.txt рядом с программой, если он там есть и его папка доступна для
записи (папка сборки). В установленной программе это собственная копия
пользователя ~/.local/share/murmeli/dic.txt, если она есть, иначе общий
PREFIX/share/murmeli/dic.txt. Удаление из словаря рядом с программой или из
собственной копии пользователя переписывает этот файл. Общий словарь никогда не
переписывается: удалённые из него слова хранятся в ~/.local/share/murmeli/removed.txt
(по слову в строке, Windows-1251) и пропускаются при каждом его чтении, так что более
новый общий словарь показывает свои новые слова, а удалённые остаются удалёнными.
(~/.local/share — это $XDG_DATA_HOME, когда это абсолютный путь.)

  --remove WORD...     удалить слова из словаря, как это делает пункт меню окна
                       статистики: каждое в верхнем регистре, каждую равную запись;
                       как у rm, слово, которого нет в словаре, называется, для
                       него ничего не пишется, и команда завершается с ошибкой
                       (код 1), когда остальные удалены. Ё и ё здесь и в --restore
                       читаются как Е, и запись с ё удаляется вместе со словом,
                       написанным через е
  --removed            удалённые слова, по одному в строке, в стандартный вывод
  --restore WORD...    вернуть слова из удалённых: в общем словаре они снова есть
  --reset              забыть все удалённые слова (удаляет removed.txt; нечитаемый
                       файл отодвигается в removed.txt.bak)
  --own-copy           с --reset: также отодвинуть собственный dic.txt пользователя
                       в dic.txt.bak (отказ, если такой уже есть), чтобы снова
                       читался общий словарь
{dictionary}  --encoding ENC       данных и выводимых слов: utf-8 (по умолчанию) или
                       cp1251

О том, что сделал каждый параметр, сообщается в стандартный вывод ошибок; ничего не
спрашивается. С --dictionary действуют только описание и --remove.

  murmeli-cli wordlist --remove ТУК
  murmeli-cli wordlist --restore ТУК
</translation>
    </message>
    <message>
        <source>Usage: murmeli-cli search [OPTIONS] [FILE]

The window&apos;s internet statistic without a window: every distinct Russian word of
the text (FILE, or standard input) is asked of a search engine, one at a time at
the engine&apos;s pace, and its count goes into the report on standard output.

  --engine NAME        the engine: google-2007 (default; the result page of the
                       program&apos;s first engine), wikipedia-ru, wiktionary-ru, or
                       one of your own profiles
  --engine-file FILE   the engine described by the profile FILE
  --list-engines       name every engine and what its count means
  --report FILE        also write the report page (as results.htm) to FILE
  --format FORMAT      text (default), csv or json
  --encoding ENC       of the text and the report: utf-8 (default) or cp1251
  --quiet              no progress line on standard error

wikipedia-ru counts the articles of Russian Wikipedia whose text holds the exact
form of the word; wiktionary-ru the same for Russian Wiktionary. Counts of
different engines are not comparable. Your own engines are files NAME.engine in
~/.local/share/murmeli/engines/; the format is in murmeli-cli(1), examples in
the engines folder of the documentation (murmeli-cli(1) names it). A key is
taken only from the environment variable (or the file readable by you alone)
that the profile names.

An engine that asks to wait is waited for (a few times, a minute at most);
then, as after a refusal or an answer that did not come, the run stops with a
message naming the word, and what was recorded is reported.

  murmeli-cli search --engine wikipedia-ru text.txt
  murmeli-cli prose | murmeli-cli search --engine wiktionary-ru --format csv
</source>
        <translation>Применение: murmeli-cli search [ПАРАМЕТРЫ] [ФАЙЛ]

Интернет-статистика окна без окна: каждое отдельное русское слово текста (ФАЙЛ или
стандартный ввод) запрашивается у поисковой системы, по одному, в темпе системы, и
его число попадает в отчёт в стандартном выводе.

  --engine NAME        система: google-2007 (по умолчанию; страница результатов
                       первой системы программы), wikipedia-ru, wiktionary-ru или
                       один из ваших собственных профилей
  --engine-file FILE   система, описанная профилем FILE
  --list-engines       назвать каждую систему и что означает её число
  --report FILE        также записать страницу отчёта (как results.htm) в FILE
  --format FORMAT      text (по умолчанию), csv или json
  --encoding ENC       текста и отчёта: utf-8 (по умолчанию) или cp1251
  --quiet              без строки хода работы в стандартном выводе ошибок

wikipedia-ru считает статьи русской Википедии, текст которых содержит точную форму
слова; wiktionary-ru — то же для русского Викисловаря. Числа разных систем нельзя
сравнивать. Ваши собственные системы — файлы NAME.engine в
~/.local/share/murmeli/engines/; формат описан в murmeli-cli(1), примеры — в папке
engines документации (её называет murmeli-cli(1)). Ключ берётся только из
переменной окружения (или файла, доступного для чтения только вам), которую
называет профиль.

Системы, которая просит подождать, ждут (несколько раз, не больше минуты); затем,
как после отказа или ответа, который не пришёл, запуск останавливается с
сообщением, называющим слово, и записанное выводится в отчёт.

  murmeli-cli search --engine wikipedia-ru text.txt
  murmeli-cli prose | murmeli-cli search --engine wiktionary-ru --format csv
</translation>
    </message>
    <message>
        <source>  --dictionary PATH    the word list, one word a line, Windows-1251. Default:
                       dic.txt beside the program when one stands there, else
                       the user&apos;s own ~/.local/share/murmeli/dic.txt when
                       there is one, else the shared PREFIX/share/murmeli/
                       dic.txt less the words removed from it (see murmeli-cli
                       wordlist). Here and now:
                       %1
  --dictionary-encoding ENC
                       how the list&apos;s bytes are read: auto (default: as UTF-8
                       when they are valid UTF-8 holding Cyrillic, said on
                       standard error; else Windows-1251), utf-8 or cp1251
</source>
        <translation>  --dictionary PATH    словарь, по слову в строке, Windows-1251. По умолчанию:
                       dic.txt рядом с программой, если он там есть, иначе
                       собственная копия пользователя ~/.local/share/murmeli/dic.txt,
                       если она есть, иначе общий PREFIX/share/murmeli/
                       dic.txt без удалённых из него слов (см. murmeli-cli
                       wordlist). Здесь и сейчас:
                       %1
  --dictionary-encoding ENC
                       как читаются байты словаря: auto (по умолчанию: как UTF-8,
                       когда это правильный UTF-8 с кириллицей, о чём сообщается
                       в стандартный вывод ошибок; иначе Windows-1251), utf-8 или cp1251
</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>от %1 до %2</translation>
    </message>
    <message>
        <source>%1, default %2</source>
        <translation>%1, по умолчанию %2</translation>
    </message>
    <message>
        <source> or </source>
        <translation> или </translation>
    </message>
    <message>
        <source> (default)</source>
        <translation> (по умолчанию)</translation>
    </message>
    <message numerus="yes">
        <source> less %n removed word(s)</source>
        <translation>
            <numerusform> без %n удалённого слова</numerusform>
            <numerusform> без %n удалённых слов</numerusform>
            <numerusform> без %n удалённых слов</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>items</name>
    <message>
        <source>a quoted field is not closed</source>
        <translation>поле в кавычках не закрыто</translation>
    </message>
    <message>
        <source>a character after the closing quote of a field</source>
        <translation>знак после закрывающей кавычки поля</translation>
    </message>
    <message>
        <source>an item holds a control character</source>
        <translation>элемент содержит управляющий символ</translation>
    </message>
    <message>
        <source>an item must be Russian letters only (no Latin letters, digits, spaces or marks)</source>
        <translation>элемент должен состоять только из русских букв (без латинских букв, цифр, пробелов и знаков)</translation>
    </message>
    <message>
        <source>an item longer than %1 letters</source>
        <translation>элемент длиннее %1 букв</translation>
    </message>
    <message>
        <source>more than %1 items</source>
        <translation>больше %1 элементов</translation>
    </message>
    <message>
        <source>no header row naming the columns</source>
        <translation>нет строки заголовка с именами столбцов</translation>
    </message>
    <message>
        <source>the record has no field for the column &apos;%1&apos;</source>
        <translation>в записи нет поля для столбца «%1»</translation>
    </message>
    <message>
        <source>no column &apos;%1&apos; (the columns: %2)</source>
        <translation>нет столбца «%1» (столбцы: %2)</translation>
    </message>
</context>
<context>
    <name>match</name>
    <message>
        <source>nothing to measure: the text holds no Russian word</source>
        <translation>измерять нечего: в тексте нет ни одного русского слова</translation>
    </message>
    <message numerus="yes">
        <source> (%n word(s) without Russian letters skipped)</source>
        <translation>
            <numerusform> (пропущено %n слово без русских букв)</numerusform>
            <numerusform> (пропущено %n слова без русских букв)</numerusform>
            <numerusform> (пропущено %n слов без русских букв)</numerusform>
        </translation>
    </message>
    <message>
        <source>nothing to measure: the text is empty</source>
        <translation>измерять нечего: текст пуст</translation>
    </message>
</context>
<context>
    <name>murmeli-cli</name>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Подробнее: «%1 --help».</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>не хватает памяти</translation>
    </message>
</context>
<context>
    <name>progress</name>
    <message>
        <source>words</source>
        <translation>слов</translation>
    </message>
    <message>
        <source>texts</source>
        <translation>текстов</translation>
    </message>
    <message>
        <source>pseudo-words</source>
        <translation>псевдослов</translation>
    </message>
    <message>
        <source>templates</source>
        <translation>образцов</translation>
    </message>
    <message>
        <source>characters</source>
        <translation>знаков</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 мин %2 с</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 ч %2 мин</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>МБ</translation>
    </message>
    <message>
        <source> MB/s</source>
        <translation> МБ/с</translation>
    </message>
    <message>
        <source>/s</source>
        <translation>/с</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>осталось %1</translation>
    </message>
</context>
<context>
    <name>pseudowords</name>
    <message>
        <source>--like: &apos;%1&apos;: %2</source>
        <translation>--like: «%1»: %2</translation>
    </message>
    <message>
        <source>--like needs at least one template word</source>
        <translation>--like нужно хотя бы одно слово-образец</translation>
    </message>
    <message>
        <source>%1, line %2: %3</source>
        <translation>%1, строка %2: %3</translation>
    </message>
    <message>
        <source>%1: no template words</source>
        <translation>%1: нет слов-образцов</translation>
    </message>
    <message>
        <source>--length cannot go with --min-length or --max-length</source>
        <translation>--length нельзя задавать вместе с --min-length или --max-length</translation>
    </message>
    <message>
        <source>--min-length must not exceed --max-length</source>
        <translation>--min-length не может быть больше --max-length</translation>
    </message>
    <message>
        <source>the length of matched pseudo-words is the template&apos;s: no --length, --min-length or --max-length with --like or --like-file</source>
        <translation>длина подобранных псевдослов — длина образца: с --like или --like-file нельзя задавать --length, --min-length и --max-length</translation>
    </message>
    <message>
        <source> (a template needs at least 2 letters)</source>
        <translation> (в образце должно быть не меньше 2 букв)</translation>
    </message>
    <message>
        <source> (the word list has no entry of its length made of Russian letters)</source>
        <translation> (в словаре нет записей его длины из русских букв)</translation>
    </message>
    <message numerus="yes">
        <source>template %1: %n of %2 pseudo-words meet the constraints%3</source>
        <translation>
            <numerusform>шаблон %1: ограничениям отвечает %n псевдослово из %2%3</numerusform>
            <numerusform>шаблон %1: ограничениям отвечают %n псевдослова из %2%3</numerusform>
            <numerusform>шаблон %1: ограничениям отвечают %n псевдослов из %2%3</numerusform>
        </translation>
    </message>
    <message>
        <source>pseudowords: no pseudo-word for the template %1</source>
        <translation>pseudowords: нет ни одного псевдослова для образца %1</translation>
    </message>
    <message>
        <source>pseudowords: no pseudo-word for the templates %1</source>
        <translation>pseudowords: нет ни одного псевдослова для образцов %1</translation>
    </message>
    <message>
        <source>--changed, --old20-tolerance and --evaluate need --like or --like-file</source>
        <translation>--changed, --old20-tolerance и --evaluate требуют --like или --like-file</translation>
    </message>
    <message>
        <source>length %1: </source>
        <translation>длина %1: </translation>
    </message>
    <message>
        <source>the word list has no entry of that length made of Russian letters</source>
        <translation>в словаре нет записей этой длины из русских букв</translation>
    </message>
    <message>
        <source>give --length (or --min-length and --max-length), --like or --like-file</source>
        <translation>укажите --length (или --min-length и --max-length), --like или --like-file</translation>
    </message>
    <message>
        <source>single letters</source>
        <translation>одиночных букв</translation>
    </message>
    <message>
        <source>letter pairs</source>
        <translation>пар букв</translation>
    </message>
    <message>
        <source>letter triples</source>
        <translation>троек букв</translation>
    </message>
    <message numerus="yes">
        <source>%1 word(s)</source>
        <translation>
            <numerusform>%1 слово</numerusform>
            <numerusform>%1 слова</numerusform>
            <numerusform>%1 слов</numerusform>
        </translation>
    </message>
    <message>
        <source>, and all of them are entries</source>
        <translation>, и все они — записи словаря</translation>
    </message>
    <message numerus="yes">
        <source>, %n of them entries</source>
        <translation>
            <numerusform>, из них %n — запись словаря</numerusform>
            <numerusform>, из них %n — записи словаря</numerusform>
            <numerusform>, из них %n — записи словаря</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>found %1 of %2 pseudo-words: chaining the %3 of the list&apos;s %n entry(s) of that length makes %4%5</source>
        <translation>
            <numerusform>найдено %1 из %2 псевдослов: сцепление %3 из %n записи словаря этой длины даёт %4%5</numerusform>
            <numerusform>найдено %1 из %2 псевдослов: сцепление %3 из %n записей словаря этой длины даёт %4%5</numerusform>
            <numerusform>найдено %1 из %2 псевдослов: сцепление %3 из %n записей словаря этой длины даёт %4%5</numerusform>
        </translation>
    </message>
    <message>
        <source> (the list&apos;s entries of its length chain into no word of its pattern of vowels and consonants)</source>
        <translation> (записи словаря его длины не сцепляются ни в одно слово с его порядком гласных и согласных)</translation>
    </message>
    <message numerus="yes">
        <source> (the chains of its pattern of vowels and consonants make %1, %n of them entry(s)</source>
        <translation>
            <numerusform> (цепочки с его порядком гласных и согласных дают %1, из них %n — запись словаря</numerusform>
            <numerusform> (цепочки с его порядком гласных и согласных дают %1, из них %n — записи словаря</numerusform>
            <numerusform> (цепочки с его порядком гласных и согласных дают %1, из них %n — записи словаря</numerusform>
        </translation>
    </message>
    <message>
        <source>; the other %1 change too few of its letters (--changed), lie outside --old20-tolerance or were not reached</source>
        <translation>; остальные %1 меняют слишком мало его букв (--changed), выходят за --old20-tolerance или не были достигнуты</translation>
    </message>
</context>
<context>
    <name>search</name>
    <message>
        <source>--engine and --engine-file cannot both be given</source>
        <translation>--engine и --engine-file нельзя задавать вместе</translation>
    </message>
    <message>
        <source>%1: the name %2 is the built-in first engine&apos;s</source>
        <translation>%1: имя %2 принадлежит встроенной первой системе</translation>
    </message>
    <message>
        <source>no engine &apos;%1&apos; (murmeli-cli search --list-engines names them)</source>
        <translation>нет системы «%1» (murmeli-cli search --list-engines называет их)</translation>
    </message>
    <message>
        <source>cannot write the report %1</source>
        <translation>не удаётся записать отчёт %1</translation>
    </message>
    <message>
        <source>nothing to search: the text is empty</source>
        <translation>искать нечего: текст пуст</translation>
    </message>
    <message>
        <source>cannot make a temporary folder for the report</source>
        <translation>не удаётся создать временную папку для отчёта</translation>
    </message>
    <message>
        <source>the engine asks to wait %1 s (word %2)</source>
        <translation>система просит подождать %1 с (слово %2)</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>нет такого файла</translation>
    </message>
    <message>
        <source>not a module of this program</source>
        <translation>не модуль этой программы</translation>
    </message>
    <message>
        <source>cannot open the network module %1 that search needs (%2)</source>
        <translation>не удаётся открыть сетевой модуль %1, нужный search (%2)</translation>
    </message>
</context>
<context>
    <name>speak</name>
    <message>
        <source>%1 does not go with --list-voices</source>
        <translation>%1 не сочетается с --list-voices</translation>
    </message>
    <message>
        <source>--list-voices takes no text</source>
        <translation>--list-voices не принимает текста</translation>
    </message>
    <message>
        <source>MURMELI_SPEAK_HANG_SECONDS must be a whole number of seconds from 1 to 86400, not &apos;%1&apos;</source>
        <translation>MURMELI_SPEAK_HANG_SECONDS должен быть целым числом секунд от 1 до 86400, а не «%1»</translation>
    </message>
    <message>
        <source>--format writes a summary instead of the audio on standard output: give the audio a file with --output FILE</source>
        <translation>--format пишет в стандартный вывод сводку вместо звука: дайте звуку файл через --output FILE</translation>
    </message>
    <message>
        <source>--output must name a file, or - for standard output</source>
        <translation>--output должен называть файл или - для стандартного вывода</translation>
    </message>
    <message>
        <source>standard output is a terminal: give --output FILE, or redirect it</source>
        <translation>стандартный вывод — терминал: укажите --output FILE или перенаправьте его</translation>
    </message>
    <message>
        <source>cannot write the summary to standard output: it is closed</source>
        <translation>не удаётся записать сводку в стандартный вывод: он закрыт</translation>
    </message>
    <message>
        <source>cannot write the speech to standard output: it is closed</source>
        <translation>не удаётся записать речь в стандартный вывод: он закрыт</translation>
    </message>
    <message>
        <source>cannot speak %1: its speech would last at least %2 hours, and a WAV file holds at most 4 GiB of samples (%3 hours at %4 Hz)</source>
        <translation>не удаётся озвучить %1: речь длилась бы не меньше %2 ч, а файл WAV вмещает не больше 4 ГиБ отсчётов (%3 ч при %4 Гц)</translation>
    </message>
    <message>
        <source>cannot write the summary to standard output: %1; %2 is left as it was</source>
        <translation>не удаётся записать сводку в стандартный вывод: %1; %2 оставлен как был</translation>
    </message>
    <message>
        <source>cannot write the summary to standard output: %1; the speech was written to %2</source>
        <translation>не удаётся записать сводку в стандартный вывод: %1; речь записана в %2</translation>
    </message>
    <message>
        <source>nothing to speak: %1 has no words</source>
        <translation>озвучивать нечего: в %1 нет слов</translation>
    </message>
</context>
<context>
    <name>speech</name>
    <message>
        <source>cannot load the speech synthesiser library %1: %2</source>
        <translation>не удаётся загрузить библиотеку синтезатора речи %1: %2</translation>
    </message>
    <message>
        <source>cannot start the speech synthesiser: %1</source>
        <translation>не удаётся запустить синтезатор речи: %1</translation>
    </message>
    <message>
        <source>the speech synthesiser failed while loading the voice &apos;%1&apos;: </source>
        <translation>синтезатор речи сломался при загрузке голоса «%1»: </translation>
    </message>
    <message>
        <source>the speech synthesiser sent what it should not</source>
        <translation>синтезатор речи прислал то, чего не должен</translation>
    </message>
    <message>
        <source>cannot use the voice data folder %1: %2</source>
        <translation>не удаётся использовать папку данных голосов %1: %2</translation>
    </message>
    <message>
        <source>cannot read the voice data in %1: %2</source>
        <translation>не удаётся прочитать данные голосов в %1: %2</translation>
    </message>
    <message>
        <source>no voice &apos;%1&apos; is installed in %2 (murmeli-cli speak --list-voices lists the installed voices)</source>
        <translation>голос «%1» не установлен в %2 (murmeli-cli speak --list-voices перечисляет установленные голоса)</translation>
    </message>
    <message>
        <source>cannot load the voice &apos;%1&apos; from %2: %3</source>
        <translation>не удаётся загрузить голос «%1» из %2: %3</translation>
    </message>
    <message>
        <source>it reported: %1</source>
        <translation>он сообщил: %1</translation>
    </message>
    <message>
        <source>cannot write %1: the speech is too long for a WAV file</source>
        <translation>не удаётся записать %1: речь слишком длинна для файла WAV</translation>
    </message>
</context>
<context>
    <name>text</name>
    <message>
        <source>warning: </source>
        <translation>предупреждение: </translation>
    </message>
    <message>
        <source>warning: the text is not valid UTF-8 (the first bad byte is at offset %1, counted from 0); bad bytes separate words%2</source>
        <translation>предупреждение: текст — неправильный UTF-8 (первый плохой байт по смещению %1, считая с 0); плохие байты разделяют слова%2</translation>
    </message>
    <message>
        <source>; its bytes read as Windows-1251 Cyrillic: give --encoding cp1251</source>
        <translation>; его байты читаются как кириллица Windows-1251: укажите --encoding cp1251</translation>
    </message>
</context>
<context>
    <name>usage</name>
    <message>
        <source>unknown option %1</source>
        <translation>неизвестный параметр %1</translation>
    </message>
    <message>
        <source>option %1 needs a value</source>
        <translation>параметру %1 нужно значение</translation>
    </message>
    <message>
        <source>option %1 takes no value</source>
        <translation>параметр %1 не принимает значения</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>лишний аргумент «%1»</translation>
    </message>
    <message>
        <source>%1 must be a whole number from %2 to %3, not &apos;%4&apos;</source>
        <translation>%1 должен быть целым числом от %2 до %3, а не «%4»</translation>
    </message>
    <message>
        <source>%1 must be a number from %2 to %3, not &apos;%4&apos;</source>
        <translation>%1 должен быть числом от %2 до %3, а не «%4»</translation>
    </message>
    <message>
        <source>%1 must be one of %2, not &apos;%3&apos;</source>
        <translation>%1 должен быть одним из: %2, а не «%3»</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>не задана команда</translation>
    </message>
    <message>
        <source>help takes one command name</source>
        <translation>help принимает одно имя команды</translation>
    </message>
    <message>
        <source>help: unknown command &apos;%1&apos;</source>
        <translation>help: неизвестная команда «%1»</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>неизвестная команда «%1»</translation>
    </message>
</context>
<context>
    <name>wordlist</name>
    <message>
        <source>warning: the word list %1 has no entries; no word can match</source>
        <translation>предупреждение: в словаре %1 нет записей; ни одно слово не может совпасть</translation>
    </message>
    <message>
        <source>the word list %1 is in UTF-8: read as UTF-8 and converted to Windows-1251 (--dictionary-encoding cp1251 reads it as it is)</source>
        <translation>словарь %1 в UTF-8: он прочитан как UTF-8 и переведён в Windows-1251 (--dictionary-encoding cp1251 читает его как есть)</translation>
    </message>
    <message numerus="yes">
        <source>the word list %1 spells %n entries with ё: read with е, as the words looked up are</source>
        <translation>
            <numerusform>словарь %1 пишет %n запись через ё: она читается через е, как и искомые слова</numerusform>
            <numerusform>словарь %1 пишет %n записи через ё: они читаются через е, как и искомые слова</numerusform>
            <numerusform>словарь %1 пишет %n записей через ё: они читаются через е, как и искомые слова</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 needs at least one WORD</source>
        <translation>%1 нужно хотя бы одно СЛОВО</translation>
    </message>
    <message>
        <source>%1: an empty WORD matches no entry</source>
        <translation>%1: пустое СЛОВО не совпадает ни с одной записью</translation>
    </message>
    <message numerus="yes">
        <source>removed %1 (%n entry(s)): %2</source>
        <translation>
            <numerusform>удалено %1 (%n запись): %2</numerusform>
            <numerusform>удалено %1 (%n записи): %2</numerusform>
            <numerusform>удалено %1 (%n записей): %2</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 was removed already</source>
        <translation>%1 уже было удалено</translation>
    </message>
    <message>
        <source>%1 was removed meanwhile</source>
        <translation>%1 тем временем удалено другой программой</translation>
    </message>
    <message>
        <source>%1 is not in the word list %2; nothing removed</source>
        <translation>%1 нет в словаре %2; ничего не удалено</translation>
    </message>
    <message>
        <source>%1 are not in the word list %2; nothing removed for them</source>
        <translation>%1 нет в словаре %2; для них ничего не удалено</translation>
    </message>
    <message>
        <source>, not applied to the list read, %1</source>
        <translation>, к прочитанному словарю %1 не применяются</translation>
    </message>
    <message>
        <source>restored %1: the shared list has it again</source>
        <translation>%1 возвращено: в общем словаре оно снова есть</translation>
    </message>
    <message>
        <source>%1 is not among the removed words; nothing restored</source>
        <translation>%1 нет среди удалённых слов; ничего не возвращено</translation>
    </message>
    <message>
        <source>there is no own copy of the word list %1 to move aside</source>
        <translation>своей копии словаря %1, которую можно отложить, нет</translation>
    </message>
    <message>
        <source>cannot move %1 aside: %2 exists already; move or remove it first</source>
        <translation>не удаётся отложить %1: %2 уже есть; сначала переместите или удалите его</translation>
    </message>
    <message>
        <source>cannot move %1 aside to %2: %3</source>
        <translation>не удаётся отложить %1 в %2: %3</translation>
    </message>
    <message>
        <source>moved the own copy %1 aside to %2; the list read now is %3</source>
        <translation>своя копия %1 отложена в %2; теперь читается словарь %3</translation>
    </message>
    <message>
        <source>%1; moved it aside to %2: no words are removed from the shared list now</source>
        <translation>%1; он отложен в %2: из общего словаря теперь не удалено ни одного слова</translation>
    </message>
    <message>
        <source>there were no removed words to forget</source>
        <translation>удалённых слов, которые можно забыть, не было</translation>
    </message>
    <message numerus="yes">
        <source>forgot %n removed word(s) (%1 deleted)</source>
        <translation>
            <numerusform>забыто %n удалённое слово (%1 удалён)</numerusform>
            <numerusform>забыто %n удалённых слова (%1 удалён)</numerusform>
            <numerusform>забыто %n удалённых слов (%1 удалён)</numerusform>
        </translation>
    </message>
    <message>
        <source>the own copy %1 is still read; murmeli-cli wordlist --reset --own-copy moves it aside</source>
        <translation>по-прежнему читается своя копия %1; murmeli-cli wordlist --reset --own-copy откладывает её</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be given together</source>
        <translation>%1 и %2 нельзя задавать вместе</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos; (words go with --remove or --restore)</source>
        <translation>лишний аргумент «%1» (слова задаются с --remove или --restore)</translation>
    </message>
    <message>
        <source>--own-copy goes with --reset</source>
        <translation>--own-copy задаётся вместе с --reset</translation>
    </message>
    <message>
        <source>%1: a list given with --dictionary keeps no removed words (a removal rewrites it)</source>
        <translation>%1: словарь, заданный через --dictionary, не хранит удалённых слов (удаление переписывает его)</translation>
    </message>
    <message numerus="yes">
        <source>%n removed word(s) in %1</source>
        <translation>
            <numerusform>%n удалённое слово в %1</numerusform>
            <numerusform>%n удалённых слова в %1</numerusform>
            <numerusform>%n удалённых слов в %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>yo</name>
    <message numerus="yes">
        <source>%n word(s)</source>
        <translation>
            <numerusform>%n слово</numerusform>
            <numerusform>%n слова</numerusform>
            <numerusform>%n слов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n template(s)</source>
        <translation>
            <numerusform>%n образец</numerusform>
            <numerusform>%n образца</numerusform>
            <numerusform>%n образцов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n non-word(s)</source>
        <translation>
            <numerusform>%n не-слово</numerusform>
            <numerusform>%n не-слова</numerusform>
            <numerusform>%n не-слов</numerusform>
        </translation>
    </message>
    <message>
        <source> with ё read with е, as the word list spells its words (%1)</source>
        <translation> с ё прочитаны через е, как словарь пишет свои слова (%1)</translation>
    </message>
    <message numerus="yes">
        <source> held ё and were split there, as the window splits them (%1); --yo e reads ё as е</source>
        <translation>
            <numerusform> содержало ё и разделено по нему, как разделяет окно (%1); --yo e читает ё как е</numerusform>
            <numerusform> содержали ё и разделены по нему, как разделяет окно (%1); --yo e читает ё как е</numerusform>
            <numerusform> содержали ё и разделены по нему, как разделяет окно (%1); --yo e читает ё как е</numerusform>
        </translation>
    </message>
</context>
</TS>
