select x::int, :a, ':b' /* :c */ -- :d
 from dual