#!/usr/bin/python3
"""Writes lt-cli(1) from its template and lt-cli's own help texts: the commands its help
lists, each with its usage, description, arguments and the options beyond the
connection options every command takes (the template describes those).

Usage: lt_cli_man.py LT-CLI TEMPLATE OUTPUT
"""
import re
import subprocess
import sys

CONNECTION_OPTIONS = {"--help", "--device", "--tcp", "--simulate", "--baud"}


def run(cli, *arguments):
    return subprocess.run([cli, *arguments], check=True, capture_output=True,
                          text=True).stdout


def escape(text):
    """Roff text: backslashes and minus signs escaped, no line taken for a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def commands(cli):
    """(name, summary) of each command lt-cli --help lists."""
    help_text = run(cli, "--help")
    listed = help_text.split("Commands:\n", 1)[1].split("\n\n", 1)[0]
    return [line.split(None, 1) for line in listed.splitlines() if line.strip()]


def entries(section):
    """The (term, text) entries of a section of Qt's help, continuation lines joined."""
    result = []
    for line in section.splitlines():
        match = re.match(r"^  (\S.*?)(?:\s{2,}(.*))?$", line)
        if match:
            result.append([match.group(1), match.group(2) or ""])
        elif line.strip() and result:
            result[-1][1] += " " + line.strip()
    return result


def sections(help_text):
    """Usage line, description, and the named sections of a command's help."""
    head, _, rest = help_text.partition("\n\n")
    lines = head.splitlines()
    usage = lines[0].removeprefix("Usage: ")
    description = " ".join(lines[1:])
    named = {}
    for block in rest.split("\n\n"):
        title, _, body = block.partition("\n")
        named[title.rstrip(":")] = body
    return usage, description, named


def command_page(cli, name, summary):
    usage, description, named = sections(run(cli, name, "--help"))
    out = [f'.SS "{escape(name)}"', f".B {escape(usage)}", ".br", escape(description or summary)]
    for term, text in entries(named.get("Options", "")):
        if set(re.findall(r"--[a-z0-9-]+", term)) & CONNECTION_OPTIONS:
            continue
        out += [".TP", f".B {escape(term)}", escape(text)]
    for term, text in entries(named.get("Arguments", "")):
        out += [".TP", f".I {escape(term)}", escape(text)]
    return "\n".join(out)


def main():
    cli, template, output = sys.argv[1:4]
    pages = [command_page(cli, name, summary) for name, summary in commands(cli)]
    with open(template, encoding="utf-8") as f:
        text = f.read()
    with open(output, "w", encoding="utf-8") as f:
        f.write(text.replace("@LT_CLI_COMMANDS@", "\n".join(pages)))


if __name__ == "__main__":
    main()
