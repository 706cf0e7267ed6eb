// The dashboard's script. It draws its charts as SVG by itself and asks only this backend for
// data, so the page works offline and sends nothing anywhere else. Every text from an event goes
// in through textContent, never as markup.

#include "tools/backend/dashboard.h"

namespace jg::backend {

// The literal ends at the first )js", so the script must not contain that sequence. On load and
// every 2000 ms refresh fetches /stats.json and /events.json with the page's session filter, and
// draws once both have answered; if either fails, the old figures stay and the status line tells
// why. Its property names must match DashboardJson's keys. filledMinutes restores quiet minutes as
// zeros: with now at 12:30 it yields 11:31 to 12:30. Those 60 bars in 720 pixels are 12 wide,
// below the 18 needed for printed values, and every fifth is labelled.
const char* const kDashboardScript = R"js('use strict';
(function () {
  const SVG = 'http://www.w3.org/2000/svg';
  const REFRESH_MS = 2000;
  const COLUMNS = ['event', 'event_num_value', 'comment', 'created_at_utc', 'session_uid', 'user_uid', 'idfa',
                   'device_name'];
  const session = new URLSearchParams(window.location.search).get('session') || '';

  function query(extra) {
    const params = new URLSearchParams(extra || {});
    if (session) params.set('session', session);
    const text = params.toString();
    return text ? '?' + text : '';
  }

  function element(name, attributes, text) {
    const node = name.startsWith('svg:') ? document.createElementNS(SVG, name.slice(4))
                                         : document.createElement(name);
    for (const [key, value] of Object.entries(attributes || {})) node.setAttribute(key, String(value));
    if (text !== undefined) node.textContent = String(text);
    return node;
  }

  function replaceChildren(id, ...children) {
    const target = document.getElementById(id);
    if (target) target.replaceChildren(...children);
  }

  // Minutes come as "yyyy-MM-dd HH:mm" in UTC; the chart keeps the quiet minutes between them.
  function minuteValue(text) {
    const [date, time] = text.split(' ');
    const [year, month, day] = date.split('-').map(Number);
    const [hour, minute] = time.split(':').map(Number);
    return Date.UTC(year, month - 1, day, hour, minute) / 60000;
  }

  function minuteLabel(value) {
    return new Date(value * 60000).toISOString().slice(11, 16);
  }

  // The hour up to the backend's own time, so the chart follows the clock that dated the events.
  function filledMinutes(perMinute, now) {
    const counts = new Map(perMinute.map((entry) => [minuteValue(entry.minute), entry.count]));
    const last = minuteValue(now.slice(0, 16));
    const minutes = [];
    for (let value = last - 59; value <= last; ++value) minutes.push({value, count: counts.get(value) || 0});
    return minutes;
  }

  // A bar chart: one bar per entry, its label under it and its value above it.
  function barChart(entries, options) {
    const width = options.width, height = options.height, top = 18, bottom = 34;
    const chart = element('svg:svg', {width, height, viewBox: `0 0 ${width} ${height}`, class: 'chart',
                                      role: 'img', 'aria-label': options.title});
    chart.appendChild(element('svg:title', {}, options.title));
    chart.appendChild(element('svg:line', {x1: 0, y1: height - bottom, x2: width, y2: height - bottom,
                                           stroke: '#999'}));
    const largest = Math.max(1, ...entries.map((entry) => entry.count));
    const slot = Math.min(48, width / Math.max(1, entries.length));
    const labelEvery = Math.max(1, Math.ceil(entries.length / 12));
    entries.forEach((entry, index) => {
      const barHeight = (height - top - bottom) * entry.count / largest;
      const x = index * slot + slot * 0.1;
      const bar = element('svg:rect', {x, y: height - bottom - barHeight, width: slot * 0.8, height: barHeight,
                                       fill: options.color, class: 'bar', 'data-label': entry.label,
                                       'data-count': entry.count});
      bar.appendChild(element('svg:title', {}, `${entry.label}: ${entry.count}`));
      chart.appendChild(bar);
      if (entry.count > 0 && slot >= 18) {
        chart.appendChild(element('svg:text', {x: x + slot * 0.4, y: height - bottom - barHeight - 4,
                                               'text-anchor': 'middle', class: 'value'}, entry.count));
      }
      if (index % labelEvery === 0) {
        chart.appendChild(element('svg:text', {x: x + slot * 0.4, y: height - bottom + 16, 'text-anchor': 'middle',
                                               class: 'label'}, entry.label));
      }
    });
    return chart;
  }

  function table(headings, rows) {
    const result = element('table');
    const head = element('tr');
    for (const heading of headings) head.appendChild(element('th', {}, heading));
    result.appendChild(head);
    for (const row of rows) {
      const line = element('tr');
      for (const cell of row) line.appendChild(cell instanceof Node ? wrap(cell) : element('td', {}, cell));
      result.appendChild(line);
    }
    return result;
  }

  function wrap(node) {
    const cell = element('td');
    cell.appendChild(node);
    return cell;
  }

  function sessionLink(uid) {
    return element('a', {href: '/?session=' + encodeURIComponent(uid)}, uid);
  }

  function drawPerMinute(perMinute, now) {
    const entries = filledMinutes(perMinute, now).map((minute) => ({label: minuteLabel(minute.value),
                                                                    count: minute.count}));
    replaceChildren('per-minute', perMinute.length === 0 ? element('p', {}, 'No events in the last hour.')
                                  : barChart(entries, {width: 720, height: 200, color: '#3b82f6',
                                                       title: 'events per minute'}));
  }

  function drawFunnel(funnel) {
    const entries = funnel.steps.map((label, index) => ({label, count: funnel.reached[index]}));
    replaceChildren('funnel', barChart(entries, {width: 520, height: 200, color: '#10b981',
                                                 title: 'sessions reaching each step'}));
    const rows = funnel.sessions.map((entry) => [sessionLink(entry.session_uid),
                                                 ...entry.reached_at.map((time) => time || '')]);
    replaceChildren('funnel-sessions', table(['session', ...funnel.steps], rows));
  }

  function drawAds(ads) {
    const rows = ads.map((ad) => [ad.format, ad.loaded, ad.show_calls, ad.impressions, ad.load_failures]);
    replaceChildren('ads', table(['format', 'loaded', 'show calls', 'impressions', 'load failures'], rows));
  }

  function drawEvents(listing) {
    replaceChildren('total', `${listing.total} events stored.`);
    replaceChildren('counts', table(['event', 'count'], Object.entries(listing.counts)));
    const rows = listing.events.map((event) => [event.received_at, ...COLUMNS.map((column) =>
        column === 'session_uid' && event[column] ? sessionLink(event[column]) : (event[column] || ''))]);
    replaceChildren('latest', table(['received', ...COLUMNS], rows));
  }

  async function fetchJson(path) {
    const answer = await fetch(path, {cache: 'no-store'});
    if (!answer.ok) throw new Error(`${path} answered ${answer.status}`);
    return answer.json();
  }

  async function refresh() {
    try {
      const [stats, listing] = await Promise.all([fetchJson('/stats.json' + query()),
                                                  fetchJson('/events.json' + query())]);
      drawPerMinute(stats.per_minute, stats.now);
      drawFunnel(stats.funnel);
      drawAds(stats.ads);
      drawEvents(listing);
      replaceChildren('status', `Updated at ${stats.now} UTC, the backend's time.`);
    } catch (error) {
      // The backend may be restarting; the next refresh tries again.
      replaceChildren('status', 'Could not refresh: ' + error.message);
    }
  }

  refresh();
  window.setInterval(refresh, REFRESH_MS);
})();
)js";

}  // namespace jg::backend
