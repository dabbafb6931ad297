# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# A private CUPS scheduler with one PDF-writing queue (cups-pdf), for the test that prints the
# envelope through CUPS. Sourced by ./test.sh: start_test_printer exports CUPS_SERVER and
# POSTWAIN_CUPS_QUEUE / POSTWAIN_CUPS_OUTPUT / POSTWAIN_CUPS_MODEL (the queue's driver, for
# tests that add queues of their own) for the tests, stop_test_printer ends the
# scheduler by its process id and removes its files. The system's own CUPS is not touched.

test_printer_queue=PostwainPDF
test_printer_dir=
test_printer_pid=

# The folder cups-pdf writes the current user's files to, from its configuration.
cups_pdf_output_dir() {
    local out user home
    out=$(awk '$1 == "Out" { value = $2 } END { print value }' /etc/cups/cups-pdf.conf 2>/dev/null)
    # The configuration's own ${HOME} and ${USER}, which cups-pdf fills in, not the shell.
    # shellcheck disable=SC2016
    [ -n "$out" ] || out='/var/spool/cups-pdf/${USER}'
    user=$(id -un)
    home=$(getent passwd "$user" | cut -d: -f6)
    # shellcheck disable=SC2016
    out=${out//'${HOME}'/$home}
    # shellcheck disable=SC2016
    out=${out//'${USER}'/$user}
    printf '%s\n' "$out"
}

start_test_printer() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "CUPS: not root, so no private scheduler is started; the print test through CUPS skips"
        return 0
    fi
    local tool
    for tool in cupsd lpadmin lpinfo lpstat; do
        if ! command -v "$tool" >/dev/null; then
            echo "CUPS: $tool is missing; the print test through CUPS skips"
            return 0
        fi
    done
    if [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
        echo "CUPS: the cups-pdf backend is missing; the print test through CUPS skips"
        return 0
    fi

    local dir group
    dir=$(mktemp -d /tmp/postwain-cups.XXXXXX)
    test_printer_dir=$dir
    chmod 755 "$dir"
    group='lp'
    getent group lp >/dev/null || group=root
    mkdir -p "$dir/conf" "$dir/log"
    # The filters run as the scheduler's unprivileged user and need these.
    install -d -m 1770 -g "$group" "$dir/tmp"
    install -d -m 0710 -g "$group" "$dir/spool"
    install -d -m 0770 -g "$group" "$dir/cache"
    install -d -m 0755 -g "$group" "$dir/state"

    cat >"$dir/conf/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
    cat >"$dir/conf/cups-files.conf" <<EOF
ServerRoot $dir/conf
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
SystemGroup root
EOF

    cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
    test_printer_pid=$!
    export CUPS_SERVER="$dir/cups.sock"

    local tries=0
    until LC_ALL=C lpstat -r 2>/dev/null | grep -qx 'scheduler is running'; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$test_printer_pid" 2>/dev/null; then
            echo "CUPS: the private scheduler did not start:"
            cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tail -20
            stop_test_printer || true
            return 0
        fi
        sleep 0.1
    done

    local model
    local models
    models=$(lpinfo -m 2>/dev/null || true)
    model=$(awk '$1 ~ /CUPS-PDF_opt\.ppd$/ { print $1; exit }' <<<"$models")
    [ -n "$model" ] || model=$(awk '$1 ~ /CUPS-PDF.*\.ppd$/ { print $1; exit }' <<<"$models")
    if [ -z "$model" ] ||
        ! lpadmin -p "$test_printer_queue" -E -v cups-pdf:/ -m "$model" 2>>"$dir/log/lpadmin.out"; then
        echo "CUPS: the queue $test_printer_queue could not be added:"
        cat "$dir/log/lpadmin.out" 2>/dev/null
        stop_test_printer || true
        return 0
    fi

    export POSTWAIN_CUPS_QUEUE="$test_printer_queue"
    export POSTWAIN_CUPS_MODEL="$model"
    POSTWAIN_CUPS_OUTPUT=$(cups_pdf_output_dir)
    export POSTWAIN_CUPS_OUTPUT
    echo "CUPS: queue $test_printer_queue (model $model) on $CUPS_SERVER, writing to $POSTWAIN_CUPS_OUTPUT"
}

stop_test_printer() {
    local status=$?
    if [ -n "$test_printer_pid" ]; then
        if [ "$status" -ne 0 ] && [ -s "$test_printer_dir/log/error_log" ]; then
            echo "CUPS: the scheduler's log:"
            tail -30 "$test_printer_dir/log/error_log"
        fi
        kill "$test_printer_pid" 2>/dev/null || true
        wait "$test_printer_pid" 2>/dev/null || true
        test_printer_pid=
    fi
    if [ -n "$test_printer_dir" ]; then
        rm -rf "$test_printer_dir"
        test_printer_dir=
    fi
    unset CUPS_SERVER POSTWAIN_CUPS_QUEUE POSTWAIN_CUPS_OUTPUT POSTWAIN_CUPS_MODEL
    return "$status"
}
