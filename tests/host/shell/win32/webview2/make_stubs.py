#!/usr/bin/env python3
"""Writes stub classes for WebView2 interfaces, read from the SDK's own
WebView2.h: for each interface I named, a class Stub<I> deriving from I
that implements every method of I and of its bases (but IUnknown's)
with E_NOTIMPL. The stand-ins of the backend tests derive from these and
override what the backend uses.

usage: make_stubs.py WebView2.h OUTPUT INTERFACE...
"""
import re
import sys


def interface_blocks(header):
    """name -> (base, body) for every C++ interface declaration."""
    blocks = {}
    pattern = re.compile(r'^    (\w+) : public (\w+)\n    \{\n    public:\n(.*?)^    \};', re.M | re.S)
    for match in pattern.finditer(header):
        blocks.setdefault(match.group(1), (match.group(2), match.group(3)))
    return blocks


def methods(body):
    body = re.sub(r'/\*.*?\*/', '', body, flags=re.S)
    body = re.sub(r'DECLSPEC_XFGVIRT\([^)]*\)', '', body)
    for declaration in body.split('= 0;')[:-1]:
        text = ' '.join(declaration.split())
        text = re.sub(r'^virtual ', '', text)
        text = text.replace('( ', '(').replace(' )', ')')
        yield text


def main():
    header_path, output, wanted = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(header_path, encoding='utf-8', errors='replace') as f:
        blocks = interface_blocks(f.read())
    out = ['// Generated from WebView2.h by make_stubs.py: do not edit.',
           '#pragma once', '', '#include <WebView2.h>', '',
           '#if defined(__GNUC__)', '#pragma GCC diagnostic push',
           '#pragma GCC diagnostic ignored "-Wunused-parameter"',
           '#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"', '#endif', '',
           'namespace lumaroc::webview2_test {', '']
    for name in wanted:
        if name not in blocks:
            sys.exit(f'make_stubs.py: no interface {name} in {header_path}')
        chain, current = [], name
        while current != 'IUnknown':
            base, body = blocks[current]
            chain.append(body)
            current = base
        out.append(f'class Stub{name} : public {name} {{')
        out.append(' public:')
        for body in reversed(chain):
            for method in methods(body):
                out.append(f'  {method} override {{ return E_NOTIMPL; }}')
        out.append('};')
        out.append('')
    out += ['}  // namespace lumaroc::webview2_test', '', '#if defined(__GNUC__)',
            '#pragma GCC diagnostic pop', '#endif', '']
    with open(output, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out))


if __name__ == '__main__':
    main()
