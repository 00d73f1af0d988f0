"""Writes the files a generator makes from its table, or checks the committed ones against it.

Shared by the generators under Tools/ whose output is committed: each reads its table into lines
(number, name, fields...) and hands over a function that makes a file's bytes from a line.
"""
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))


def write_or_check(arguments, table_lines, build, extension, nouns, script):
    """With arguments.check off, writes <out>/<name><extension> for every line; with it on, writes
    nothing and exits with a fault when a file is missing, differs from its line, or has no line.
    build(name, *fields) gives a file's bytes or raises ValueError for a bad line; nouns is the
    kind of file, singular and plural, for the messages."""
    noun, plural = nouns
    if not arguments.check:
        os.makedirs(arguments.out, exist_ok=True)
    names = set()
    faults = []
    for number, name, *fields in table_lines:
        if name.lower() in names:
            sys.exit('%s:%d: %s %s is listed twice' % (arguments.table, number, noun, name))
        names.add(name.lower())
        try:
            data = build(name, *fields)
        except ValueError as error:
            sys.exit('%s:%d: %s' % (arguments.table, number, error))
        path = os.path.join(arguments.out, name + extension)
        if arguments.check:
            if not os.path.isfile(path):
                faults.append('missing: ' + path)
            else:
                with open(path, 'rb') as existing:
                    if existing.read() != data:
                        faults.append('differs from its table line: ' + path)
            continue
        with open(path, 'wb') as output:
            output.write(data)
    if not arguments.check:
        print('%d %s written to %s' % (len(names), plural, arguments.out))
        return
    for file_name in sorted(os.listdir(arguments.out)):
        title, file_extension = os.path.splitext(file_name)
        if file_extension.lower() == extension and title.lower() not in names:
            faults.append('no table line: ' + os.path.join(arguments.out, file_name))
    for fault in faults:
        print(fault)
    if faults:
        sys.exit('run %s to write the %s again' % (os.path.relpath(script, ROOT), plural))
    print('%d %s match %s' % (len(names), plural, arguments.table))
